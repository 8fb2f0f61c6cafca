// The promo list on any bytes: a package id that passes its check always makes a store page the
// system may open, the encoding leaves only safe characters, and the location label and the
// folder check take anything.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/Resources.h"
#include "promo/PromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto id = PromoList::PackageId(text)) {
        FUZZ_CHECK(id->size() < size);
        if (PromoList::IsStorePackageId(*id))
            FUZZ_CHECK(eng::IsOpenableUrl(PromoList::StorePageAddress(*id)));
    }
    for (char c : PromoList::Encode(text)) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
        FUZZ_CHECK(safe);
    }
    (void)PromoList::LocationLabel(text, 1);
    (void)PromoList::FileFolder(text);
    if (PromoList::IsFetchableFolder(text)) FUZZ_CHECK(text.size() <= 2048);
    return 0;
}
