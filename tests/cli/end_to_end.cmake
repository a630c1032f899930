# Runs the real bidsim-cli: builds the worked example, evaluates it with --save
# and CSV output, shows the saved file, and checks the exit status of bad usage
# and of a missing file, the help of one command and the version.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_cli expected_status out_var)
  execute_process(COMMAND "${CLI}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "bidsim-cli ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_in text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${part}' in:\n${text}")
  endif()
endfunction()

run_cli(0 out build "${EXAMPLE}" -o "${WORK}/example.qtd")
run_cli(0 csv evaluate "${WORK}/example.qtd" --save "${WORK}/evaluated.qtd" --format csv)
expect_in("${csv}" "丙公司,88,97.75,第一中标候选人,,Yes")
expect_in("${csv}" "乙公司,90,95.51,第二中标候选人,,Yes2")
run_cli(0 shown show "${WORK}/evaluated.qtd")
expect_in("${shown}" "\"Txtmark\": \"97.75\"")
run_cli(2 out show)
run_cli(1 out show "${WORK}/missing.qtd")
run_cli(0 help --help)
expect_in("${help}" "退出状态")
run_cli(0 help evaluate --help)
expect_in("${help}" "用法：bidsim-cli evaluate")
expect_in("${help}" "\n选项\n  --k TEXT")
run_cli(0 version --version)
if(NOT version STREQUAL "bidsim-cli ${VERSION}\n")
  message(FATAL_ERROR "--version printed '${version}', expected bidsim-cli ${VERSION}")
endif()

# A usage error: the Chinese message and one line pointing to the command's help.
execute_process(COMMAND "${CLI}" show "${WORK}/evaluated.qtd" --format xml RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err STREQUAL "bidsim-cli: --format 只能是 json 或 csv，不是“xml”\n用法见 bidsim-cli show --help\n")
  message(FATAL_ERROR "show --format xml: exit ${status}\n${err}")
endif()
# A missing table in the wording of every missing file.
execute_process(COMMAND "${CLI}" import "${WORK}/nosuch.csv" --dry-run RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err STREQUAL "bidsim-cli: 无法打开文件\"${WORK}/nosuch.csv\"：文件不存在\n")
  message(FATAL_ERROR "import of a missing table: exit ${status}\n${err}")
endif()
