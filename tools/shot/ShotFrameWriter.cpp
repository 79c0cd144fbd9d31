/*
 * Saves chosen frames of a run as numbered PNG files. Prepare must succeed before the first
 * OnFrame, and Report closes the run with the count. A failure in either Prepare or OnFrame sets
 * one flag that is not cleared again, and Wants then refuses all further steps.
 */
#include "tools/shot/ShotFrameWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Graphics.h"

namespace velmoor::shot {

ShotFrameWriter::ShotFrameWriter(std::string directory, int32_t every) : _directory(std::move(directory)), _every(every)
{
}

bool ShotFrameWriter::Prepare(std::ostream& err)
{
    std::error_code error;
    std::filesystem::create_directories(_directory, error);
    // An existing directory is no error for create_directories; the second test catches a path
    // that is something else.
    if (error || !std::filesystem::is_directory(_directory, error)) {
        err << "velmoor-shot: cannot make the frame directory " << _directory
            << (error ? ": " + error.message() : std::string()) << "\n";
        _failed = true;
        return false;
    }
    return true;
}

void ShotFrameWriter::OnFrame(int32_t step, platform::Graphics& graphics, std::ostream& err)
{
    if (!Wants(step)) {
        return;
    }
    const std::string path = (std::filesystem::path(_directory) / FrameName(step)).string();
    if (graphics.SavePng(path)) {
        ++_written;
    } else {
        err << "velmoor-shot: cannot write " << path << "; no further frames are written\n";
        _failed = true;
    }
}

void ShotFrameWriter::Report(std::ostream& out) const
{
    out << "velmoor-shot: wrote " << _written << (_written == 1 ? " frame" : " frames") << " to " << _directory << "\n";
}

std::string ShotFrameWriter::FrameName(int32_t step)
{
    char name[32];
    // Eight digits are enough for the script parser's largest step, 10000000.
    std::snprintf(name, sizeof name, "frame-%08d.png", static_cast<int>(step));
    return name;
}

}  // namespace velmoor::shot
