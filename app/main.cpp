#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/content/ApplicationSettings.h"
#include "engine/core/Application.h"

int main(int argc, char** argv) {
    // The shipped content's name and version for --help and --version; the run reads the content
    // it is given again.
    (void)engine::LoadApplicationSettings(
        (bladebolt::ResolveContentDir({}) / "application.json").string());
    bladebolt::AppOptions options;
    if (int code = bladebolt::ParseCommandLine(argc, argv, options, std::cout, std::cerr);
        code >= 0)
        return code;
    engine::Application::QuitOnTerminationSignals();
    return bladebolt::RunGame(options);
}
