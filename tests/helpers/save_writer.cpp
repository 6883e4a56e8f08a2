// A writer for the crash-safety test: saves the preferences and a progress file over and over, and
// after each save that has returned reports it as one line on stdout ("prefs N", "file N"), until it
// is killed. It continues from the highest write number it finds, so a series of kills builds on
// what each writer left behind.
//
//   save_writer DATA_DIR

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "tests/helpers/SaveRecords.h"

namespace {

// One unbuffered write per line, so that a line the parent reads is whole (pipes keep writes of up
// to PIPE_BUF bytes together) and nothing waits in a buffer when the kill comes.
void report(const char* what, long number) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %ld\n", what, number);
    if (n > 0 && ::write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) < 0) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_writer DATA_DIR\n");
        return 2;
    }
    engine::setLogToStderr(false);
    const std::filesystem::path dir = argv[1];
    engine::Prefs prefs(dir / save_records::kPrefsFile);
    if (!prefs.isPersistent()) return 4;

    const std::optional<std::string> existing = engine::Paths::readFile(dir / save_records::kProgressFile);
    long next = std::max<long>(prefs.getInt(save_records::kPrefsKey),
                               existing ? save_records::progressNumber(*existing).value_or(0) : 0) + 1;
    for (;; ++next) {
        prefs.setInt(save_records::kPrefsKey, static_cast<int>(next));
        prefs.setString(save_records::kPrefsTextKey, save_records::prefsText(next));
        report("prefs", next);
        if (!engine::Paths::writeFileAtomically(dir / save_records::kProgressFile, save_records::progressContent(next))) {
            return 5;
        }
        report("file", next);
    }
}
