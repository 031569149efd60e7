#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    bladebolt::AppOptions options;
    if (int code = bladebolt::ParseCommandLine(argc, argv, options, std::cout, std::cerr);
        code >= 0)
        return code;
    return bladebolt::RunGame(options);
}
