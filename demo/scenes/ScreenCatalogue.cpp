#include "demo/scenes/ScreenCatalogue.h"

#include "demo/scenes/Demo1Screen.h"
#include "demo/scenes/Demo2Screen.h"
#include "demo/scenes/Demo3Screen.h"
#include "demo/scenes/Demo4Screen.h"
#include "demo/scenes/Demo9Screen.h"

namespace velmoor::demo {

namespace {

template <class T>
std::shared_ptr<TScreen> Make()
{
    return std::make_shared<T>();
}

// A plain table rather than self-registering screens: the demo code is a static library, and the
// linker would drop a screen that nothing references.
constexpr TCatalogueEntry kScreens[] = {
    {1, &Make<Demo1Screen>},
    {2, &Make<Demo2Screen>},
    {3, &Make<Demo3Screen>},
    {4, &Make<Demo4Screen>},
    {9, &Make<Demo9Screen>},
};

}  // namespace

std::span<const TCatalogueEntry> GetScreenCatalogue() { return kScreens; }

std::shared_ptr<TScreen> CreateCatalogueScreen(int32_t number)
{
    for (const TCatalogueEntry& entry : kScreens) {
        if (entry.number == number) {
            return entry.create();
        }
    }
    return nullptr;
}

}  // namespace velmoor::demo
