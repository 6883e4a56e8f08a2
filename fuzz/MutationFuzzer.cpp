// velstrand_fuzz KIND SECONDS [--seed N] [--out DIR]: a mutation loop over the seeds of a kind of
// designer input, through the same loaders as the game (see FuzzTarget.h). It needs no special
// compiler, so CI runs it for a few seconds on every build; scripts/fuzz prefers libFuzzer.
//
// An input that crashes, hangs (10 s, 100 s under an emulator) or ends in an exception other than a load error is
// written to DIR/<kind>-<what>-<n><ext> (the kind's extension: .json, .xml, .bin, .png) and the program exits with 1;
// otherwise it exits with 0. Text kinds are mutated at their numbers and quoted texts (JSON and XML attributes alike);
// the save files and pictures at their bytes and 32-bit fields.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/FuzzTarget.h"

namespace {

// Under an emulator (the cross build's tests run through qemu) the same input takes ten times as long.
#ifdef VELSTRAND_EMULATED
constexpr unsigned kHangSeconds = 100;
#else
constexpr unsigned kHangSeconds = 10;
#endif

// What the signal handlers write out; set before every input.
char g_crashFile[4096];
char g_hangFile[4096];
const std::string* g_current = nullptr;

void dumpCurrent(const char* file) {
    if (!g_current) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, g_current->data(), g_current->size());
    (void)written;
    ::close(fd);
    const char note[] = "velstrand_fuzz: the input that failed is in ";
    ssize_t n = ::write(STDERR_FILENO, note, sizeof note - 1);
    n = ::write(STDERR_FILENO, file, std::strlen(file));
    n = ::write(STDERR_FILENO, "\n", 1);
    (void)n;
}

void onCrash(int sig) {
    dumpCurrent(g_crashFile);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onHang(int) {
    dumpCurrent(g_hangFile);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Values that broke loaders before: out of range for a double, a float or an int, huge sizes.
const char* const kNumbers[] = {"1e400",       "-1e400", "1e39", "1e30", "-1e30", "2147483648",
                                "-2147483649", "10000",  "0",    "-1",   "1e-45", "99999999999999999999",
                                "0.5",         "3"};
const char* const kValues[] = {
    "null",   "true",     "3", "\"\"", "[]", "{}", "{\"ref\": \"Nowhere\"}", "{\"asset\": \"templates/Nowhere\"}",
    "[1, 2]", "\"Cube\"", "-7"};

std::string longName() { return "\"" + std::string(300, 'N') + "\""; }

std::string deepNest(std::mt19937& rng) {
    const int depth = 200 + static_cast<int>(rng() % 2000);
    return std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']');
}

// Positions of the numbers and of the quoted texts in a JSON text.
void tokens(const std::string& s, std::vector<std::pair<std::size_t, std::size_t>>& numbers,
            std::vector<std::pair<std::size_t, std::size_t>>& texts) {
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '"') {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
            texts.emplace_back(i, std::min(j + 1, s.size()) - i);
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(s[i])) ||
                   (s[i] == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || std::strchr(".eE+-", s[j]))) ++j;
            numbers.emplace_back(i, j - i);
            i = j;
        } else {
            ++i;
        }
    }
}

// Values that break length and count fields of binary formats: zero, one, the sign bit, the largest.
const std::uint32_t kFields[] = {0u,       1u,          2u,          0x7fu,       0x80u,       0xffu, 0x100u, 0xffffu,
                                 0x10000u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xfffffffeu, 10u,   64u};

std::string mutateBytes(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds && !s.empty(); ++r) {
        switch (rng() % 7) {
            case 0: s[pick(s.size())] = static_cast<char>(rng() & 0xff); break;
            case 1: s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8)); break;
            case 2: {
                // A little-endian 32-bit field (a length, a count, an id) set to a hostile value.
                const std::uint32_t v = kFields[pick(std::size(kFields))];
                const std::size_t at = pick(s.size());
                for (std::size_t i = 0; i < 4 && at + i < s.size(); ++i)
                    s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
                break;
            }
            case 3: s[pick(s.size())] = static_cast<char>(kFields[pick(std::size(kFields))] & 0xff); break;
            case 4: {
                const std::size_t at = pick(s.size()), len = 1 + pick(std::min<std::size_t>(s.size() - at, 32));
                s.erase(at, len);
                break;
            }
            case 5: s.resize(pick(s.size() + 1)); break;  // cut short
            default: {
                const std::size_t at = pick(s.size()), len = 1 + pick(std::min<std::size_t>(s.size() - at, 64));
                s.insert(pick(s.size()), s.substr(at, len));
                break;
            }
        }
    }
    return s;
}

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    const int rounds = 1 + static_cast<int>(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::pair<std::size_t, std::size_t>> numbers, texts;
        tokens(s, numbers, texts);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        switch (rng() % 8) {
            case 0:
                if (!numbers.empty()) {
                    auto [at, len] = numbers[pick(numbers.size())];
                    s.replace(at, len, kNumbers[pick(std::size(kNumbers))]);
                }
                break;
            case 1:
                if (!texts.empty()) {
                    auto [at, len] = texts[pick(texts.size())];
                    s.replace(at, len, longName());
                }
                break;
            case 2:
                if (!texts.empty()) {
                    auto [at, len] = texts[pick(texts.size())];
                    s.replace(at, len, kValues[pick(std::size(kValues))]);
                }
                break;
            case 3:
                if (!numbers.empty()) {
                    auto [at, len] = numbers[pick(numbers.size())];
                    s.replace(at, len, deepNest(rng));
                } else if (!texts.empty()) {
                    auto [at, len] = texts[pick(texts.size())];
                    s.replace(at, len, deepNest(rng));
                }
                break;
            case 4:
                if (!texts.empty()) {
                    // A text where a value was, or a value where a text was.
                    auto [at, len] = texts[pick(texts.size())];
                    s.replace(at, len, kNumbers[pick(std::size(kNumbers))]);
                }
                break;
            case 5:
                if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng() % 128);
                break;
            case 6:
                if (s.size() > 2) {
                    const std::size_t at = pick(s.size() - 1), len = 1 + pick(std::min<std::size_t>(s.size() - at, 64));
                    s.erase(at, len);
                }
                break;
            default:
                if (!s.empty()) {
                    const std::size_t at = pick(s.size()), len = 1 + pick(std::min<std::size_t>(s.size() - at, 200));
                    s.insert(pick(s.size()), s.substr(at, len));
                }
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !fuzz::isKind(argv[1])) {
        std::fprintf(stderr,
                     "usage: velstrand_fuzz scene|template|asset|script|save|adconfig|image|i18n SECONDS [--seed N] "
                     "[--out DIR]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const double seconds = std::atof(argv[2]);
    unsigned seed = 1;
    std::filesystem::path out = std::filesystem::current_path() / "fuzz-findings";
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    }
    std::filesystem::create_directories(out);
    const std::string ext(fuzz::extension(kind));
    const bool binary = kind == "save" || kind == "image";
    std::snprintf(g_crashFile, sizeof g_crashFile, "%s/%s-crash-%d%s", out.c_str(), kind.c_str(),
                  static_cast<int>(::getpid()), ext.c_str());
    std::snprintf(g_hangFile, sizeof g_hangFile, "%s/%s-hang-%d%s", out.c_str(), kind.c_str(),
                  static_cast<int>(::getpid()), ext.c_str());
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrash);
    std::signal(SIGALRM, onHang);

    const std::vector<std::string> seeds = fuzz::seeds(kind);
    if (seeds.empty()) {
        std::fprintf(stderr, "velstrand_fuzz: no seeds for %s\n", kind.c_str());
        return 2;
    }
    std::mt19937 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long inputs = 0, loaded = 0;
    std::string input;
    g_current = &input;
    do {
        input = inputs < static_cast<long>(seeds.size()) ? seeds[static_cast<std::size_t>(inputs)]
                : binary                                 ? mutateBytes(seeds[rng() % seeds.size()], rng)
                                                         : mutate(seeds[rng() % seeds.size()], rng);
        ::alarm(kHangSeconds);
        try {
            if (fuzz::runOne(kind, reinterpret_cast<const std::uint8_t*>(input.data()), input.size()) ==
                fuzz::Outcome::Loaded)
                ++loaded;
        } catch (const std::exception& e) {
            ::alarm(0);
            const auto file = out / (kind + "-exception-" + std::to_string(::getpid()) + ext);
            std::ofstream(file, std::ios::binary) << input;
            std::fprintf(stderr, "velstrand_fuzz: uncaught exception '%s'; the input is in %s\n", e.what(),
                         file.c_str());
            return 1;
        }
        ::alarm(0);
        ++inputs;
    } while (std::chrono::steady_clock::now() < end);
    std::printf("velstrand_fuzz %s: %ld inputs (%ld loaded, %ld refused with a load error), no crash\n", kind.c_str(),
                inputs, loaded, inputs - loaded);
    return 0;
}
