#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "tools/shot/ShotScript.h"

namespace velmoor::shot {

// Checks that the runner's command line refuses these arguments with an error naming the problem.
inline void ExpectShotArgumentsRefused(const std::vector<std::string>& args, const std::string& message)
{
    try {
        ParseShotArguments(args);
        ADD_FAILURE() << "accepted";
    } catch (const ShotArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
}

// Decodes a PNG file the runner wrote; false when it is missing, empty or not a PNG.
inline bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !bytes.empty() && platform::Png::Decode(bytes, width, height, argb);
}

}  // namespace velmoor::shot
