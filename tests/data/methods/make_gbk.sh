#!/bin/sh
# Writes below-first-average-gbk.json as a user whose editor saves GBK does:
# a shipped method under its own id, converted by iconv.
cd "$(dirname "$0")" || exit 1
sed 's/"id": "below-first-average"/"id": "below-first-average-gbk"/' ../../../data/methods/05-below-first-average.json |
    iconv -f UTF-8 -t GBK > below-first-average-gbk.json
