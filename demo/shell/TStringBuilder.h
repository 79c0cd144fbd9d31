#pragma once

#include <string>
#include <vector>

#include "engine/math/TObject.h"

namespace velmoor::demo {

// Lines of text drawn one below another, 20 pixels apart, in the current drawing colour.
class TStringBuilder : public TObject {
public:
    std::vector<std::string> _txt;

    void AppendLine(std::string text) { _txt.push_back(std::move(text)); }
    void Draw(float x, float y) const;

    const std::vector<std::string>& GetLines() const { return _txt; }

    std::string ToString() const override;
};

}  // namespace velmoor::demo
