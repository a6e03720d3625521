#include "ScratchDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace bb::test {

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bearbrawl-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();  // nothing a test could do without it
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // A test may have taken away the owner's rights on the directory, which would stop its
    // contents from being removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bb::test
