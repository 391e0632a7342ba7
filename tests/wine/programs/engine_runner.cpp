// engine_runner: runs the real attribute engine on the real file system, without a window, and
// reports everything the engine asks of its window.
//
//   engine_runner PATH BOXES TAG
//
// PATH is the path field's text, exactly as typed. BOXES gives the eight check boxes as "0"/"1" in
// the order archiveD readOnlyD hiddenD sysFileD archiveF readOnlyF hiddenF sysFileF. TAG is the
// clicked button's tag: 0 for Run, 1 for "just this one"; or "undo" for a click on Undo. The
// journals are the user's, in the real store.
//
// Output (see line_output.h): "path=", "boxes=" and "tag=" echo what arrived, then one line per
// window call in order: "status=TEXT", "caption=TEXT", "information=TEXT", "busy-cursor=",
// "idle-cursor=", "run-caption=CAPTION", "focus-path=", "undo-offer=TIME|PATH" (empty: no offer).
// Exit code 0, or 2 when the arguments are wrong.

#include <cstdio>
#include <string>

#include "engine/attribute_engine.h"
#include "engine/base/file_system_win.h"
#include "engine/journal/store_win.h"
#include "line_output.h"

namespace {

using tarvik_test::PrintLine;

class ConsoleWindow : public tarvik::CommandWindow {
  public:
    ConsoleWindow(std::string path, const tarvik::AttributeBoxes& boxes) : path_(std::move(path)), boxes_(boxes) {}

    void ShowStatus(const std::string& text) override { PrintLine("status", text); }
    void RepaintNow() override {}
    void Pump() override {}
    void SetIdleCursor() override { PrintLine("idle-cursor", ""); }
    void SetRunCaption(const std::string& caption) override { PrintLine("run-caption", caption); }
    std::string PathText() override { return path_; }
    tarvik::AttributeBoxes CheckStates() override { return boxes_; }
    void SetBusyCursor() override { PrintLine("busy-cursor", ""); }
    void ShowInformation(const std::string& text, const std::string& caption) override {
        PrintLine("information", caption + "|" + text);
    }
    void FocusPathField() override { PrintLine("focus-path", ""); }
    void PlayClickSound() override {}
    void ShowStatusDetails(const std::string& details, tarvik::DetailsKind) override {
        PrintLine("status-details", details);
    }
    void OfferUndo(const std::optional<tarvik::UndoOffer>& offer) override {
        PrintLine("undo-offer", offer ? offer->time + "|" + offer->path : "");
    }

  private:
    std::string path_;
    tarvik::AttributeBoxes boxes_;
};

class ConsoleButton : public tarvik::CommandButton {
  public:
    ConsoleButton(int tag, std::string caption) : tag_(tag), caption_(std::move(caption)) {}
    int Tag() const override { return tag_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override {
        caption_ = caption;
        PrintLine("caption", caption);
    }

  private:
    int tag_;
    std::string caption_;
};

bool ParseBoxes(const std::string& text, tarvik::AttributeBoxes* boxes) {
    if (text.size() != 8 || text.find_first_not_of("01") != std::string::npos)
        return false;
    bool* const order[] = {&boxes->archiveD, &boxes->readOnlyD, &boxes->hiddenD, &boxes->sysFileD,
                           &boxes->archiveF, &boxes->readOnlyF, &boxes->hiddenF, &boxes->sysFileF};
    for (size_t i = 0; i < 8; ++i)
        *order[i] = text[i] == '1';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::AttributeBoxes boxes;
    const std::string tag = argc == 4 ? argv[3] : "";
    if (argc != 4 || !ParseBoxes(argv[2], &boxes) || (tag != "0" && tag != "1" && tag != "undo")) {
        fprintf(stderr, "usage: engine_runner PATH BOXES(8 x 0/1) TAG(0/1/undo)\n");
        return 2;
    }
    PrintLine("path", argv[1]);
    PrintLine("boxes", argv[2]);
    PrintLine("tag", tag);

    tarvik::Win32FileSystem fileSystem;
    tarvik::Win32JournalStore journals;
    ConsoleWindow window(argv[1], boxes);
    tarvik::AttributeEngine engine(fileSystem, window, journals);
    if (tag == "undo") {
        ConsoleButton button(2, tarvik::Text(tarvik::TextId::kMainUndoCaption));
        engine.BtnUndoClick(button);
    } else {
        ConsoleButton button(tag == "1" ? 1 : 0, tarvik::Text(tarvik::TextId::kMainRunCaption));
        engine.BtnRunClick(button);
    }
    return 0;
}
