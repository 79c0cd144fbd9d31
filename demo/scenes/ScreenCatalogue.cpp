/*
 * Maps menu numbers to functions that build the matching screens. CreateCatalogueScreen scans one
 * constant table and calls the function in the matching row, while GetScreenCatalogue exposes that
 * table for listing.
 */
#include "demo/scenes/ScreenCatalogue.h"

#include "demo/scenes/Demo1Screen.h"
#include "demo/scenes/Demo10Screen.h"
#include "demo/scenes/Demo11Screen.h"
#include "demo/scenes/Demo2Screen.h"
#include "demo/scenes/Demo3Screen.h"
#include "demo/scenes/Demo4Screen.h"
#include "demo/scenes/Demo5Screen.h"
#include "demo/scenes/Demo6Screen.h"
#include "demo/scenes/Demo7Screen.h"
#include "demo/scenes/Demo8Screen.h"
#include "demo/scenes/Demo12Screen.h"
#include "demo/scenes/Demo13Screen.h"
#include "demo/scenes/TDemoTestScreen.h"
#include "demo/scenes/Demo9Screen.h"

namespace velmoor::demo {

namespace {

// Gives every screen type a function of the same signature, so its address fits the create field.
// A screen needs a default constructor to be listed.
template <class T>
std::shared_ptr<TScreen> Make()
{
    return std::make_shared<T>();
}

// A plain table rather than self-registering screens: the demo code is a static library, and the
// linker would drop a screen that nothing references.
constexpr TCatalogueEntry kScreens[] = {
    {0, &Make<TDemoTestScreen>},
    {1, &Make<Demo1Screen>},
    {2, &Make<Demo2Screen>},
    {3, &Make<Demo3Screen>},
    {4, &Make<Demo4Screen>},
    {5, &Make<Demo5Screen>},
    {6, &Make<Demo6Screen>},
    {7, &Make<Demo7Screen>},
    {8, &Make<Demo8Screen>},
    {9, &Make<Demo9Screen>},
    {10, &Make<Demo10Screen>},
    {11, &Make<Demo11Screen>},
    {12, &Make<Demo12Screen>},
    {13, &Make<Demo13Screen>},
};

}  // namespace

// The table has static storage, so the span never dangles.
std::span<const TCatalogueEntry> GetScreenCatalogue() { return kScreens; }

// Numbers are compared, not used as indexes, so gaps are harmless and 14 or -1 simply yields null.
// Each match builds a fresh screen.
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
