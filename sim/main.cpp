// tellary-core-sim: a simulated core with a SQLite database, the peer of the configurator's
// demo and end-to-end tests. Exit codes: 0 clean stop, 1 start-up failure, 2 bad options,
// 3 database of a newer program.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "sim/core_service.h"
#include "sim/options.h"
#include "sim/seed.h"
#include "sim/server.h"
#include "sim/store.h"

using namespace tellary::sim;

namespace {

bool StopSignalPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Stop signals are blocked before anything else and taken by one waiting thread only: one
    // that arrives while the database opens stays pending instead of being lost, and a Ctrl+C
    // never interrupts a transaction. Threads started later inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tellary-core-sim: %s\n%s", e.what(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tellary-core-sim %s\n", TELLARY_VERSION);
        return 0;
    }

    try {
        Database db(options.db);
        Store store(db);
        const Seed seed = options.seed == Seed::None ? Seed::Empty : options.seed;
        // The PINs are shown once, when the demo cashiers are created; later they may have been
        // changed, and a start is no reason to print anybody's secret.
        if (SeedDatabase(store, seed, options.adminPin) && seed == Seed::Demo) {
            for (const auto& op : DemoCashiers(store))
                std::printf("demo operator %d \"%s\" PIN %s\n", op.id, op.name.c_str(),
                            op.access_pin.c_str());
        }
        if (StopSignalPending()) {
            std::fprintf(stderr, "tellary-core-sim: stopped before listening\n");
            return 0;
        }

        CoreService service(store, ServiceConfig{options.token, options.offline});
        SimServer server(service, {options.listen, options.port, options.tlsCert, options.tlsKey},
                         options.faults);
        for (const Fault& fault : options.faults)
            std::fprintf(stderr, "tellary-core-sim: injecting %s into %s\n",
                         fault.describe().c_str(), fault.command.c_str());
        std::string error;
        if (!server.bind(error)) {
            std::fprintf(stderr, "tellary-core-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("tellary-core-sim listening on %s://%s:%d\n", server.tls() ? "https" : "http",
                    options.listen.c_str(), server.port());
        std::fflush(stdout);

        // A signal that came after the check above is still pending, and stop() holds even
        // before serve() has begun.
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        server.serve();
        // serve() also returns on its own failure; wake the waiter so it can be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        std::fprintf(stderr, "tellary-core-sim: stopped\n");
        return 0;
    } catch (const SchemaTooNew& e) {
        std::fprintf(stderr, "tellary-core-sim: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tellary-core-sim: %s\n", e.what());
        return 1;
    }
}
