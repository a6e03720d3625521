#include "services/web/WebHostBridge.h"

#include <emscripten.h>

#include "engine/base/Log.h"

namespace bb {
namespace {

// JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(int, bb_open_tab, (const char* url), {
    // With noopener the browser returns null even when the tab opened; a blocked pop-up throws nowhere.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});
// clang-format on

// Web Share with the picture file where the browser takes files; otherwise the picture downloads
// and the compose page opens. Answers at once: the share sheet's outcome comes later and only
// the player sees it.
// JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, bb_share, (const char* message, const char* picturePath, const char* composeUrl), {
    const text = UTF8ToString(message);
    const path = UTF8ToString(picturePath);
    const compose = UTF8ToString(composeUrl);
    let file = null;
    if (path) {
        try {
            const bytes = FS.readFile(path);
            const name = path.substring(path.lastIndexOf('/') + 1) || 'picture.png';
            const type = name.endsWith('.jpg') ? 'image/jpeg' : 'image/png';
            file = new File([bytes], name, {type : type});
        } catch (e) {
            console.warn('share: cannot read the picture ' + path);
        }
    }
    const fallback = () => {
        if (file) {
            const link = document.createElement('a');
            link.href = URL.createObjectURL(file);
            link.download = file.name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        }
        if (compose) window.open(compose, '_blank', 'noopener');
    };
    const withFile = file ? {text : text, files : [file]} : {text : text};
    if (navigator.share && (!navigator.canShare || navigator.canShare(withFile))) {
        navigator.share(withFile).catch((e) => {
            if (e && e.name !== 'AbortError') fallback();
        });
    } else {
        fallback();
    }
});
// clang-format on

}  // namespace

bool WebHostBridge::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        logWarn("host: refused to open an address that is not an http or https page");
        return false;
    }
    return bb_open_tab(url.c_str()) != 0;
}

bool WebHostBridge::shareWithPicture(const std::string& message, const std::string& picturePath) {
    const std::string compose = shareCompose_.empty() ? std::string() : shareCompose_ + urlEncode(message);
    if (!compose.empty() && !isWebUrl(compose)) {
        logWarn("host: the share compose address is not an http or https page");
        return false;
    }
    bb_share(message.c_str(), picturePath.c_str(), compose.c_str());
    return true;
}

std::string WebHostBridge::signature(const std::string& text, const std::string& key) {
    return hmacSha256Base64(text, key);
}

}  // namespace bb
