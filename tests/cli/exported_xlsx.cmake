# Exports an evaluated project (with an invalidated, struck-out bid) with the
# real bidsim-cli and checks the workbook with openpyxl, not with our code.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${status}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

file(READ "${EXAMPLE}" example)
# The first bid invalidated by the user: green, firm and price struck out.
string(REPLACE "{ \"cells\": [\"甲公司\", \"96\"] }"
       "{ \"cells\": [\"甲公司\", \"96.50\", \"\", \"设为废标\", \"\", \"No\"], \"colors\": [\"#008000\", \"#008000\", null, \"#008000\"], \"strike\": [true, true] }"
       example "${example}")
file(WRITE "${WORK}/example.json" "${example}")
run("${CLI}" build "${WORK}/example.json" -o "${WORK}/example.qtd")
run("${CLI}" evaluate "${WORK}/example.qtd" --save "${WORK}/evaluated.qtd" --format summary)
run("${CLI}" export "${WORK}/evaluated.qtd" -o "${WORK}/evaluated.xlsx")
run("${CLI}" show "${WORK}/evaluated.qtd")
file(WRITE "${WORK}/shown.json" "${last_out}")
run("${PYTHON}" "${CHECK}" "${WORK}/evaluated.xlsx" "${WORK}/shown.json")

# Under another method the report lines name it and give its formula; the
# bids it leaves out of its average carry their remark.
run("${CLI}" evaluate "${WORK}/example.qtd" --method trimmed-mean --save "${WORK}/method.qtd" --format summary)
run("${CLI}" export "${WORK}/method.qtd" -o "${WORK}/method.xlsx")
run("${CLI}" show "${WORK}/method.qtd")
file(WRITE "${WORK}/method.json" "${last_out}")
run("${PYTHON}" "${CHECK}" "${WORK}/method.xlsx" "${WORK}/method.json")

# A K factor other than 1 is named in the base price line.
run("${CLI}" evaluate "${WORK}/example.qtd" --k 0.98 --save "${WORK}/k.qtd" --format summary)
run("${CLI}" export "${WORK}/k.qtd" -o "${WORK}/k.xlsx")
run("${CLI}" show "${WORK}/k.qtd")
file(WRITE "${WORK}/k.json" "${last_out}")
run("${PYTHON}" "${CHECK}" "${WORK}/k.xlsx" "${WORK}/k.json")
