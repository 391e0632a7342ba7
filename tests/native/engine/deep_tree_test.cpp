// A tree as deep as the system allows: a chain of one-letter folders whose deepest path is as long
// as a wide path may be (32,767 characters, some 16,000 levels). The walk, its cancel and the undo
// of it all must come through without running out of stack, however small the thread's stack is.

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/attribute_engine.h"
#include "engine/fake_file_system.h"
#include "engine/fake_journal_store.h"

namespace tarvik::fakes {
namespace {

const char kTop[] = "C:\\Deep";

// C:\Deep\a\a\...\a: level 0 is C:\Deep, level d its chain of d folders "a". Paths are checked
// against the one chain by comparing bytes, so that the fake costs no more per call than the walk.
class ChainFileSystem : public FileSystem {
  public:
    ChainFileSystem() {
        chain_ = kTop;
        while (chain_.size() + 2 <= kMaxSystemPath)
            chain_ += "\\a";
        // Every level is walked, but only every kChangedEvery-th needs a change: a journal line of
        // each of sixteen thousand paths of up to 32 KB would make the test slow for nothing more.
        values_.assign(Levels(), kAttrDirectory);
        for (size_t level = 0; level < Levels(); level += kChangedEvery)
            values_[level] |= kAttrHidden;
    }

    static constexpr size_t kChangedEvery = 64;
    size_t Changed() const { return (Levels() + kChangedEvery - 1) / kChangedEvery; }

    size_t Levels() const { return (chain_.size() - (sizeof kTop - 1)) / 2 + 1; }
    size_t DeepestPathLength() const { return chain_.size(); }
    uint32_t ValueAt(size_t level) const { return values_[level]; }
    size_t MostOpenListings() const { return mostOpen_; }
    size_t OpenListings() const { return open_; }

    std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t, FoundEntry* first) override {
        std::vector<FoundEntry> entries;
        if (pattern == kTop) {
            entries.push_back({"Deep", kAttrDirectory, 0});
        } else {
            const std::string all = "\\*.*";
            const size_t level =
                pattern.size() >= all.size() && pattern.compare(pattern.size() - all.size(), all.size(), all) == 0
                    ? Level(pattern.substr(0, pattern.size() - all.size()))
                    : kNone;
            if (level == kNone) {
                lastError_ = kErrorPathNotFound;
                return nullptr;
            }
            entries = {{".", kAttrDirectory, 0}, {"..", kAttrDirectory, 0}};
            if (level + 1 < Levels())
                entries.push_back({"a", kAttrDirectory, 0});
        }
        *first = entries.front();
        return std::make_unique<ChainListing>(*this, std::move(entries));
    }

    std::optional<uint32_t> ReadAttributes(const std::string& path) override {
        const size_t level = Level(path);
        if (level == kNone) {
            lastError_ = kErrorPathNotFound;
            return std::nullopt;
        }
        return values_[level];
    }

    uint32_t LastError() const override { return lastError_; }
    std::optional<std::string> FullPath(const std::string& path) override { return path; }

    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t>) override {
        const size_t level = Level(path);
        if (level == kNone)
            return kErrorPathNotFound;
        values_[level] = (value & kBoxAttributes) | kAttrDirectory;
        return 0;
    }

    std::string ErrorMessage(uint32_t error) override { return "Error " + std::to_string(error); }

  private:
    static constexpr size_t kNone = ~size_t{0};

    class ChainListing : public Listing {
      public:
        ChainListing(ChainFileSystem& owner, std::vector<FoundEntry> entries)
            : owner_(owner), entries_(std::move(entries)) {
            owner_.mostOpen_ = std::max(owner_.mostOpen_, ++owner_.open_);
        }
        ~ChainListing() override { Close(); }
        bool FindNext(FoundEntry* entry) override {
            if (closed_ || next_ >= entries_.size())
                return false;
            *entry = entries_[next_++];
            return true;
        }
        void Close() override {
            if (!closed_)
                --owner_.open_;
            closed_ = true;
        }

      private:
        ChainFileSystem& owner_;
        std::vector<FoundEntry> entries_;
        size_t next_ = 1;
        bool closed_ = false;
    };

    // The level `path` names, or kNone.
    size_t Level(const std::string& path) const {
        const size_t top = sizeof kTop - 1;
        if (path.size() < top || path.size() > chain_.size() || (path.size() - top) % 2 != 0 ||
            chain_.compare(0, path.size(), path) != 0)
            return kNone;
        return (path.size() - top) / 2;
    }

    std::string chain_;
    std::vector<uint32_t> values_;
    uint32_t lastError_ = 0;
    size_t open_ = 0;
    size_t mostOpen_ = 0;
};

// Counts instead of keeping: sixteen thousand status texts of up to 32 KB each would be gigabytes.
class CountingWindow : public CommandWindow {
  public:
    void ShowStatus(const std::string& text) override { lastStatus = text.size() < 100 ? text : std::string(); }
    void RepaintNow() override {}
    void Pump() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    void SetIdleCursor() override {}
    void SetRunCaption(const std::string&) override {}
    std::string PathText() override { return kTop; }
    AttributeBoxes CheckStates() override { return boxes; }
    void SetBusyCursor() override {}
    void ShowInformation(const std::string&, const std::string&) override {}
    void FocusPathField() override {}
    void PlayClickSound() override {}
    void ShowStatusDetails(const std::string&, DetailsKind) override {}
    void OfferUndo(const std::optional<UndoOffer>& offer) override { offered = offer.has_value(); }

    AttributeBoxes boxes;  // folders get none of the four
    std::string lastStatus;
    size_t pumps = 0;
    std::function<void(size_t)> onPump;
    bool offered = false;
};

class Button : public CommandButton {
  public:
    Button(int tag, std::string caption) : tag_(tag), caption_(std::move(caption)) {}
    int Tag() const override { return tag_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }

  private:
    int tag_;
    std::string caption_;
};

// Runs `body` on a thread with a stack of 1 MiB, half of what the program's one thread gets on
// Windows, so that a walk whose stack grows with the depth fails here as it would there.
void OnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1024 * 1024), 0);
    pthread_t thread;
    auto* task = const_cast<std::function<void()>*>(&body);
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      (*static_cast<std::function<void()>*>(argument))();
                      return nullptr;
                  },
                  task),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

struct DeepRig {
    ChainFileSystem fs;
    CountingWindow window;
    FakeJournalStore journals;
    AttributeEngine engine{fs, window, journals};
    Button run{0, Text(TextId::kMainRunCaption)};
    Button undo{2, Text(TextId::kMainUndoCaption)};

    size_t LevelsWith(uint32_t value) const {
        size_t count = 0;
        for (size_t level = 0; level < fs.Levels(); ++level)
            count += fs.ValueAt(level) == value ? 1 : 0;
        return count;
    }
};

TEST(DeepTree, IsWalkedToItsDeepestFolderAndUndoneWhole) {
    DeepRig rig;
    ASSERT_GE(rig.fs.Levels(), 16000u);
    ASSERT_EQ(rig.fs.DeepestPathLength(), kMaxSystemPath);

    OnSmallStack([&] { rig.engine.BtnRunClick(rig.run); });

    EXPECT_EQ(rig.window.lastStatus, Text(TextId::kStatusDone));
    EXPECT_EQ(rig.window.pumps, rig.fs.Levels());
    EXPECT_EQ(rig.LevelsWith(kAttrDirectory), rig.fs.Levels()) << "Hidden taken from every level";
    // The top's own listing holds the top; each folder's listing is open while its folder is walked.
    EXPECT_EQ(rig.fs.MostOpenListings(), rig.fs.Levels() + 1);
    EXPECT_EQ(rig.fs.OpenListings(), 0u);
    EXPECT_TRUE(rig.window.offered);

    rig.window.pumps = 0;
    OnSmallStack([&] { rig.engine.BtnUndoClick(rig.undo); });

    EXPECT_EQ(rig.window.lastStatus, "  Undo: " + std::to_string(rig.fs.Changed()) + " put back.");
    EXPECT_EQ(rig.window.pumps, rig.fs.Changed());
    EXPECT_EQ(rig.LevelsWith(kAttrDirectory | kAttrHidden), rig.fs.Changed());
    EXPECT_EQ(rig.fs.ValueAt(rig.fs.Levels() - 1 - (rig.fs.Levels() - 1) % ChainFileSystem::kChangedEvery),
              kAttrDirectory | kAttrHidden)
        << "the deepest changed, put back";
    EXPECT_FALSE(rig.window.offered);
}

TEST(DeepTree, ACancelAtTheDeepestFolderEndsEveryLevelAndClosesEveryListing) {
    DeepRig rig;
    const size_t levels = rig.fs.Levels();
    rig.window.onPump = [&](size_t pump) {
        if (pump == levels)
            rig.engine.BtnRunClick(rig.run);  // the caption reads "Cancel"
    };

    OnSmallStack([&] { rig.engine.BtnRunClick(rig.run); });

    // Each enclosing level has no entry left after its one folder, so none handles another.
    EXPECT_EQ(rig.window.pumps, levels);
    EXPECT_EQ(rig.window.lastStatus, Text(TextId::kStatusDone));
    EXPECT_EQ(rig.run.Caption(), Text(TextId::kMainRunCaption));
    EXPECT_FALSE(rig.engine.StopRequested);
    EXPECT_EQ(rig.fs.OpenListings(), 0u);
}

TEST(DeepTree, ACancelledUndoOfItLeavesTheRestOnOffer) {
    DeepRig rig;
    OnSmallStack([&] { rig.engine.BtnRunClick(rig.run); });
    const size_t half = rig.fs.Changed() / 2;
    rig.window.pumps = 0;
    rig.window.onPump = [&](size_t pump) {
        if (pump == half)
            rig.engine.BtnUndoClick(rig.undo);
    };

    OnSmallStack([&] { rig.engine.BtnUndoClick(rig.undo); });

    EXPECT_EQ(rig.window.lastStatus, "  Undo stopped: " + std::to_string(half) + " put back.");
    EXPECT_EQ(rig.LevelsWith(kAttrDirectory | kAttrHidden), half) << "the deepest half, undone first";
    EXPECT_TRUE(rig.window.offered);
}

}  // namespace
}  // namespace tarvik::fakes
