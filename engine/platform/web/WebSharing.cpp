#include "engine/platform/Sharing.h"

#include <vector>

#include <emscripten.h>

#include "engine/data/Log.h"

namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: it stays as written.
// clang-format off
// 1: the share sheet opened; 2: copied to the clipboard; 0: neither is there (node).
EM_JS(int, TumbleShareLink, (const char* url), {
    var link = UTF8ToString(url);
    if (typeof navigator === 'undefined') return 0;
    if (typeof navigator.share === 'function') {
        navigator.share({url: link}).then(
            function() { console.log('tumbleline: the link was shared'); },
            function(e) { console.log('tumbleline: the share sheet closed: ' + e); });
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).catch(function(e) { console.log('tumbleline: clipboard: ' + e); });
        return 2;
    }
    if (typeof document === 'undefined') return 0;
    var area = document.createElement('textarea');
    area.value = link;
    document.body.appendChild(area);
    area.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) {}
    area.remove();
    return copied ? 2 : 0;
});

EM_JS(int, TumblePageAddressLength, (), {
    if (typeof location === 'undefined' || !location.href) return 0;
    return lengthBytesUTF8(location.href) + 1;
});

EM_JS(void, TumbleCopyPageAddress, (char* buffer, int size), { stringToUTF8(location.href, buffer, size); });

EM_JS(void, TumbleShowNotice, (const char* text), {
    if (typeof document === 'undefined' || !document.body) return;
    var old = document.getElementById('tumble-notice');
    if (old) old.remove();
    var note = document.createElement('div');
    note.id = 'tumble-notice';
    note.textContent = UTF8ToString(text);
    note.style.cssText = 'position:fixed;left:5%;right:5%;top:40%;padding:16px;background:rgba(10,18,40,0.92);' +
        'color:#fff;font:bold 18px sans-serif;text-align:center;border-radius:12px;z-index:10';
    document.body.appendChild(note);
    setTimeout(function() { note.remove(); }, 6000);
});

} // namespace

namespace engine {

ShareMethod Sharing::ShareLink(const std::string& link) {
    int how = TumbleShareLink(link.c_str());
    return how == 1 ? ShareMethod::Sheet : how == 2 ? ShareMethod::Clipboard : ShareMethod::Log;
}

std::string Sharing::PageAddress() {
    int size = TumblePageAddressLength();
    if (size <= 1) return "";
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    TumbleCopyPageAddress(buffer.data(), size);
    return std::string(buffer.data());
}

void Sharing::ShowNotice(const std::string& text) {
    Log::Message(text);
    TumbleShowNotice(text.c_str());
}

} // namespace engine
