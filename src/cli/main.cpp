/*
 * Prepares the heap, unsyncs the streams from C stdio, and returns runCli's status for the
 * arguments after the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/process_memory.h"

int main(int argc, char** argv) {
    bidsim::cli::prepareHeapForLargeSheets();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return bidsim::cli::runCli(args, std::cout, std::cerr);
}
