// The configurator's own start-up: app/main.cpp's own start (app/run_configurator.h), watched
// from its window.

#include "app/run_configurator.h"
#include "first_shown.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    tellary::TConfiguratorStart start;
    start.beforeShow = [](tellary::TfmMain& window) { new startup_probe::FirstShown(&window); };
    return tellary::RunConfigurator(argc, argv, start);
}
