// The help text store on arbitrary bytes: the whole input is qolmar.hlp. Every item the file
// announces is loaded in windows of 200 and drawn, scrolled, into a panel of the Help window's
// size; nothing may be read or drawn outside its bounds, and only usable items may load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "platform/HeadlessPlatform.h"
#include "ui/HelpFile.h"
#include "ui/Panel.h"
#include "ui/Toolkit.h"

namespace {

struct Screen {
    Screen() { platform.graphics().initGraph(); }
    qolmar::HeadlessPlatform platform;
    qolmar::Toolkit toolkit{platform};
    qolmar::Panel view{toolkit, {160, 53, 366, 176}, nullptr, {15, 15, 15}, qolmar::SolidBox};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    static Screen* screen = new Screen;
    const std::string path = fuzz::writeFile("qolmar.hlp", data, size);
    HelpFile help(screen->toolkit);
    if (!help.Open(path))
        return 0;
    constexpr int kWindow = 200;
    for (int first = 0; first <= help.ItemCount() + 1 && first < 4000; first += kWindow) {
        help.Load(first, kWindow);
        if (help.LoadedCount() > kWindow)
            std::abort();
        for (int k = help.FirstLoaded(); k < help.FirstLoaded() + help.LoadedCount(); ++k) {
            const HelpItem* item = help.Loaded(k);
            if (item != nullptr && ((item->font != 0 && item->font != 2) || !item->fitsRecord()))
                std::abort();
        }
        help.DrawLoaded(screen->view, 0, 0, first, kWindow);
        help.DrawLoaded(screen->view, 7, 1624, first - 3, kWindow + 5);
    }
    return 0;
}
