#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace velmoor::demo {

class TScreen;

// Every screen the main menu can open: its menu number (0 for the hidden test screen that F3
// opens) and how to make a new one. The application hands CreateCatalogueScreen to its menus.
struct TCatalogueEntry {
    int32_t number;
    std::shared_ptr<TScreen> (*create)();
};

// The rows of the catalogue, in menu order.
std::span<const TCatalogueEntry> GetScreenCatalogue();

// A new screen for the menu number; null when the catalogue has none.
std::shared_ptr<TScreen> CreateCatalogueScreen(int32_t number);

}  // namespace velmoor::demo
