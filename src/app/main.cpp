#include "app/Application.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    tv::ParsedOptions parsed = tv::parseOptions(argc, argv);
    if (parsed.exitCode)
        return *parsed.exitCode;
    tv::Application app(std::move(parsed.options));
    return app.run();
}
