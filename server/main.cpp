#include <pthread.h>
#include <signal.h>

#include <iostream>

#include "app_config_writer.h"
#include "command_line.h"
#include "demo_server.h"
#include "table_files.h"

using namespace marevo::demo;

int main(int argc, char **argv) {
    try {
        CommandLine commandLine = parseCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)});
        if (commandLine.showHelp) {
            std::cout << usageText();
            return 0;
        }
        // Read and checked in full before anything is created or listens.
        if (commandLine.tablesDir) commandLine.server.tables = loadTableFiles(*commandLine.tablesDir);
        // Blocked before any thread starts, so every thread inherits the mask and
        // the signals wait for sigwait below.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        const std::string apiKey = commandLine.server.apiKey;
        DemoServer server(std::move(commandLine.server));
        for (const auto &[path, fault] : commandLine.faults) server.setFault(path, fault);
        server.start();
        if (commandLine.configDir) {
            writeAppConfig(*commandLine.configDir, {.baseUrl = server.baseUrl(),
                                                    .apiKey = apiKey,
                                                    .connectivityHost = "localhost:" + std::to_string(server.port()),
                                                    .caFile = server.caFile()});
        }
        std::cout << "marevo-demo-server listening on " << server.baseUrl() << std::endl;

        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
        return 0;
    } catch (const std::invalid_argument &error) {
        std::cerr << "marevo-demo-server: " << error.what() << '\n' << usageText();
        return 1;
    } catch (const std::exception &error) {
        // Not a mistake in the options: the usage text would only bury the message.
        std::cerr << "marevo-demo-server: " << error.what() << '\n';
        return 1;
    }
}
