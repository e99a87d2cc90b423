/*
 * Passes the arguments and standard streams to RunCasino and returns its result.
 */
#include <iostream>

#include "cli/App.hpp"

int main(int argc, char** argv) {
    return cli::RunCasino(argc, argv, std::cout, std::cerr);
}
