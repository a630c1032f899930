#!/bin/bash
# Prints a project document for `bidsim-cli build` with N bids (default 60,000).
# Prices spread over 80 to 95 million below the upper limit of 95 million, so
# every bid passes the upper-limit pass and the run goes through to the award.
#   scripts/big-project-json.sh [N] > big.json
set -euo pipefail
awk -v n="${1:-60000}" 'BEGIN {
  printf "{\n  \"texts\": {\"TxtGcName\": \"大型项目\", \"DateTimePicker1\": \"2007/4/20\", \"TxtBdj\": \"100000000\",\n"
  printf "    \"TxtXjXf\": \"5\", \"CBoxCost\": \"0\", \"TxtCbXf\": \"5\", \"CBoxNorm\": \"0\", \"TxtUp\": \"1\",\n"
  printf "    \"TxtDown\": \"1\", \"SpinDecimal\": \"2\"},\n  \"rows\": [\n"
  for (i = 1; i <= n; i++) {
    price = 80000000 + (i * 7919) % 15000000
    printf "    {\"cells\": [\"投标单位%05d\", \"%d.50\"]}%s\n", i, price, (i < n ? "," : "")
  }
  printf "  ]\n}\n"
}'
