// What the skinned controls do when the engine starts and ends (they live above this library
// and fill these in, skinInstallControls): the popup-menu and tooltip window classes are
// registered and the process's skinned tooltip window made when the engine first starts (false
// when that fails: the start fails with code 1), and all of it goes when the last thread leaves.
#pragma once
#include <windows.h>

struct SkinEngineServices {
    bool (*started)(HINSTANCE engineModule) = nullptr;
    void (*ending)() = nullptr;
};

// Installs the services; when the engine runs already, started is called at once.
void skinSetEngineServices(const SkinEngineServices &services);
