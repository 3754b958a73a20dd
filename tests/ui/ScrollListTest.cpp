// The scrolling list: cells made from the template under the panel, laid out on alternating base
// lines, counted up and down without destroying, the panel length, clicks and selection, and the
// glide of a scroll view to a horizontal position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "testing/EngineFixture.h"
#include "ui/ScrollCellClick.h"
#include "ui/ScrollManage.h"
#include "ui/ScrollRectSlowChange.h"
#include "ui/ScrollViewRateShow.h"

namespace canopy {
namespace {

// The smallest list that can be made: it draws nothing and only notes the items it is asked to
// show.
class WordList final : public ScrollManage<std::string> {
public:
    WordList() = default;
    WordList(const WordList&) = default;
    std::vector<std::string> filled;
    // Called with an item and the cell for it. The notes keep the order of the calls, so a test
    // sees both which items were filled in and in what order.
    void SetNewCellData(const std::string& item, GameObject& cell) override {
        (void)cell;
        filled.push_back(item);
    }
};

// Gives a new object its RectTransform and size, and returns it so the caller can go on to set
// pivot and anchors.
RectTransform& Rect(GameObject& go, Vector2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
}

// Builds Canvas > list > scrollpanel with two sample cells and registers the template for the real
// ones. It does not set the list up, so that tests can choose between calling InitScrollData,
// counting first, or only asking for positions.
class ScrollListTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests never pass this path to the list, so it has to match the one the list loads by
        // itself.
        Resources::RegisterTemplate("Prefab/SLGUI/itembutton", [](GameObject& root) {
            Rect(root, {200, 120});
            root.AddComponent<Image>();
            // The list and the tests find the two buttons and the "select" marker by these names.
            for (const char* name : {"button", "button2"}) {
                GameObject& b = GameObject::Create(name, &root.transform());
                Rect(b, {80, 80});
                b.AddComponent<Image>();
                b.AddComponent<Button>();
            }
            GameObject& select = GameObject::Create("select", &root.transform());
            Rect(select, {200, 120});
            // The marker starts hidden, so a new cell is not selected.
            select.SetActive(false);
        });
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& listObject = GameObject::Create("list", &canvas.transform());
        Rect(listObject, {600, 900});
        GameObject& panel = GameObject::Create("scrollpanel", &listObject.transform());
        // The fixture never hands this panel to the list, which finds it by itself.
        panel_ = &Rect(panel, {600, 600});
        list_ = &listObject.AddComponent<WordList>();
        // Sample cells: the first at (-100, -100), the second group's first at (100, -250).
        for (auto [name, x, y] :
             {std::tuple{"first", -100.0f, -100.0f}, std::tuple{"second", 100.0f, -250.0f}}) {
            GameObject& sample = GameObject::Create(name, &panel.transform());
            // Only the positions of the samples matter. Their difference in y, -150, is the step
            // from one cell to the next.
            sample.transform().SetLocalPosition({x, y, 0});
            sample.SetActive(false);
            (std::string(name) == "first" ? list_->CellFirstGroup1 : list_->CellSecondGroup1) = &sample;
        }
    }
    // The templates are registered globally and not with the test's objects, so they are cleared
    // here for the next test.
    void TearDown() override {
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
    GameObject& Cell(std::size_t i) { return *list_->ItemSlotList.at(i).get(); }
    // Counts the cells that are switched on themselves. A slot without an object counts as hidden.
    int ActiveCells() {
        int n = 0;
        for (const auto& c : list_->ItemSlotList) {
            n += c.get() != nullptr && c->activeSelf() ? 1 : 0;
        }
        return n;
    }
    WordList* list_ = nullptr;
    RectTransform* panel_ = nullptr;
};

TEST_F(ScrollListTest, ANewListMakesTwentyOneCellsOnAlternatingBaseLines) {
    list_->InitScrollData();
    ASSERT_EQ(list_->ItemSlotList.size(), 21u);
    EXPECT_EQ(ActiveCells(), 21);
    // Even cells stand in the first sample's column and odd ones in the second's, each 150 below
    // the last: cell 1 at (100, -250), cell 2 at (-100, -400), cell 20 at (-100, -3100).
    for (std::size_t i = 0; i < 21; ++i) {
        GameObject& cell = Cell(i);
        EXPECT_EQ(cell.name, "itembutton");
        EXPECT_EQ(cell.transform().parent(), &panel_->transform());
        const Vector3 p = cell.transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, i % 2 == 0 ? -100.0f : 100.0f);
        EXPECT_FLOAT_EQ(p.y, -100.0f - 150.0f * static_cast<float>(i));
        EXPECT_EQ(cell.GetComponent<ScrollCellClick>()->CellIndex, static_cast<int>(i));
    }
    // 2 * 100 + 20 * 150 along the list.
    EXPECT_FLOAT_EQ(panel_->size().y, 3200);
}

TEST_F(ScrollListTest, CountsHideAndGrowWithoutDestroyingAndPrepareOnlyNewCells) {
    list_->InitScrollData();
    // Held across the shrinking and growing below, to show that slot 20 keeps the very same
    // object.
    const Ref<GameObject> twenty = list_->ItemSlotList[20];
    // The return value lists only the cells made by this call, so shrinking returns nothing and
    // leaves all 21 slots in place.
    EXPECT_TRUE(list_->SetItemCount(5).empty());
    EXPECT_EQ(list_->ItemSlotList.size(), 21u);
    EXPECT_EQ(ActiveCells(), 5);
    EXPECT_FALSE(twenty->activeSelf());
    EXPECT_FLOAT_EQ(panel_->size().y, 800);  // 200 + 4 * 150

    // 21 cells exist, so only 30 - 21 = 9 are made; the hidden ones are shown again.
    const auto made = list_->SetItemCount(30);
    EXPECT_EQ(made.size(), 9u);
    EXPECT_EQ(ActiveCells(), 30);
    EXPECT_EQ(twenty.get(), list_->ItemSlotList[20].get());
    for (const auto& cell : list_->ItemSlotList) {
        EXPECT_EQ(cell->GetComponents<ScrollCellClick>().size(), 1u);  // prepared once each
    }

    // Sets the count to the number of items and fills just those cells; the 27 left over are
    // hidden and get no data.
    list_->ShowCellsData({"a", "b", "c"});
    EXPECT_EQ(ActiveCells(), 3);
    EXPECT_EQ(list_->filled, (std::vector<std::string>{"a", "b", "c"}));
}

// The set-up runs inside the first count and makes 21 cells, of which 4 stay visible. None were
// made by the count itself, so the returned list is empty.
TEST_F(ScrollListTest, CountingBeforeTheSetUpSetsTheListUpFirst) {
    const auto made = list_->SetItemCount(4);
    EXPECT_TRUE(list_->IsInited);
    EXPECT_EQ(list_->ItemSlotList.size(), 21u);  // the set-up's default cells, made through it
    EXPECT_EQ(made.size(), 0u);
    EXPECT_EQ(ActiveCells(), 4);
}

TEST_F(ScrollListTest, ACellClickWithoutAButtonGivenListensToTheCellsOwnButton) {
    GameObject& cell = GameObject::Create("cell");
    auto& button = cell.AddComponent<Button>();
    auto& click = cell.AddComponent<ScrollCellClick>();
    click.CellIndex = 4;
    std::vector<int> first, second;
    click.OnClicked += Callback<int>::FromLambda([&](int i) { first.push_back(i); });
    click.OnClicked2 += Callback<int>::FromLambda([&](int i) { second.push_back(i); });
    // With null for the button, both calls fall back to the one on the cell's own object. A single
    // click then raises both events, each with the CellIndex.
    click.SetClick(nullptr);
    click.SetClick2(nullptr);
    button.Click();
    EXPECT_EQ(first, std::vector<int>{4});
    EXPECT_EQ(second, std::vector<int>{4});
}

// Works on the layout fields alone, without a set-up, so the numbers below are the only input.
TEST_F(ScrollListTest, PanelLengthCoversTheLastCellButNeverFallsBelowTheMinimum) {
    list_->StartPos = {0, -100};
    list_->SecondLinePos = {0, -250};
    list_->PluseGroupDistance = -150;
    // Cell 9 is nine steps below the first: -100 - 9 * 150 = -1450.
    EXPECT_FLOAT_EQ(list_->GetItemSlotPos(9).y, -1450);
    struct Case {
        int count;
        float length;
    };
    // The length is twice the start margin plus the steps between cells: 200 + 9 * 150 = 1550 for
    // ten and 200 + 3 * 150 = 650 for four. Two cells would need only 350, so the minimum of 600
    // applies.
    for (const Case& c : {Case{10, 1550}, Case{2, 600}, Case{4, 650}}) {
        SCOPED_TRACE(c.count);
        EXPECT_FLOAT_EQ(list_->GetItemSlotHeight(c.count), c.length);
    }
    // Two cells to a row: the row's second cell sits beside the first, rows step down.
    list_->NumOneGroup = 2;
    list_->PluseCellDistance = 220;
    list_->SecondLinePos = {-100, -250};
    list_->StartPos = {-100, -100};
    // With two to a row, cell 3 is the second cell of row 1: 220 to the right of SecondLinePos.
    EXPECT_EQ(list_->GetItemSlotPos(3), Vector2(-100 + 220, -100 - 150));
    // Cell 4 opens row 2, which is back on the first base line, two steps of 150 below the start.
    EXPECT_EQ(list_->GetItemSlotPos(4), Vector2(-100, -400));
    // A sideways list measures along x.
    list_->IsVertical = false;
    list_->NumOneGroup = 1;
    list_->StartPos = {100, -60};
    list_->SecondLinePos = {250, -180};
    list_->PluseGroupDistance = 150;
    EXPECT_EQ(list_->GetItemSlotPos(1), Vector2(250, -180));
    // The same sum along x: 2 * 100 + 9 * 150.
    EXPECT_FLOAT_EQ(list_->GetItemSlotHeight(10), 200 + 1350);
}

TEST_F(ScrollListTest, TheFirstButtonSelectsItsCellTheSecondOnlyReports) {
    list_->InitScrollData();
    std::vector<int> first, second;
    list_->OnSelectedRecall += Callback<int>::FromLambda([&](int i) { first.push_back(i); });
    list_->OnSelectedRecall2 += Callback<int>::FromLambda([&](int i) { second.push_back(i); });
    auto marker = [&](std::size_t i) {
        return Cell(i).transform().Find("select")->gameObject().activeSelf();
    };
    // Marked by hand, to show that a selection clears whatever marker was on and not just the one
    // it set before.
    Cell(1).transform().Find("select")->gameObject().SetActive(true);
    Cell(3).transform().Find("button")->gameObject().GetComponent<Button>()->Click();
    EXPECT_EQ(first, std::vector<int>{3});
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(marker(i), i == 3) << i;
    }
    // The second button reports its cell through the other event and leaves the selection on cell
    // 3.
    Cell(5).transform().Find("button2")->gameObject().GetComponent<Button>()->Click();
    EXPECT_EQ(second, std::vector<int>{5});
    EXPECT_TRUE(marker(3));
    EXPECT_FALSE(marker(5));
    list_->ClearSelect();
    EXPECT_FALSE(marker(3));
    // An index past the last cell marks nothing and is still reported.
    list_->ItemSlotList.shrink_to_fit();
    list_->OnClick(21);
    EXPECT_EQ(first, (std::vector<int>{3, 21}));
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_FALSE(marker(i)) << i;
    }
}

// A copy of a list that has made its cells (and a copy of that copy) works its own cells: its
// clicks reach it and not the list it was copied from, and counting shows and hides its own.
TEST_F(ScrollListTest, ACopyOfAListWorksItsOwnCellsAndClicksReachIt) {
    list_->InitScrollData();
    Transform& canvas = GameObject::Find("Canvas")->transform();
    WordList* from = list_;
    for (const char* generation : {"copy", "copy of the copy"}) {
        SCOPED_TRACE(generation);
        // Copies the list object with its panel and all its cells, so the copy needs no set-up of
        // its own.
        WordList* copy = Object::Instantiate(from->gameObject(), &canvas).GetComponent<WordList>();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->ItemSlotList.size(), 21u);
        const Transform* copiedPanel = copy->transform().Find("scrollpanel");
        // References inside the copied tree must point to the copied panel and cells; one still
        // pointing at the source would make both lists work the same cells.
        EXPECT_EQ(copy->scrollPanel.get(), copiedPanel->gameObject().GetComponent<RectTransform>());
        for (const auto& cell : copy->ItemSlotList) {
            ASSERT_NE(cell.get(), nullptr);
            EXPECT_EQ(cell->transform().parent(), copiedPanel);
        }
        // Fresh for each round. The callbacks below hold references to these vectors, so all four
        // events are cleared before the round ends and the vectors go.
        std::vector<int> fromFirst, copyFirst, fromSecond, copySecond;
        from->OnSelectedRecall += Callback<int>::FromLambda([&](int i) { fromFirst.push_back(i); });
        copy->OnSelectedRecall += Callback<int>::FromLambda([&](int i) { copyFirst.push_back(i); });
        from->OnSelectedRecall2 += Callback<int>::FromLambda([&](int i) { fromSecond.push_back(i); });
        copy->OnSelectedRecall2 += Callback<int>::FromLambda([&](int i) { copySecond.push_back(i); });
        auto press = [](WordList& list, std::size_t cell, const char* button) {
            list.ItemSlotList.at(cell)
                ->transform()
                .Find(button)
                ->gameObject()
                .GetComponent<Button>()
                ->Click();
        };
        auto marked = [](WordList& list, std::size_t cell) {
            return list.ItemSlotList.at(cell)->transform().Find("select")->gameObject().activeSelf();
        };
        // The copy goes first, then the source, so a click that reached the wrong list shows up in
        // either direction.
        press(*copy, 3, "button");
        press(*copy, 5, "button2");
        EXPECT_EQ(copyFirst, std::vector<int>{3});
        EXPECT_EQ(copySecond, std::vector<int>{5});
        EXPECT_TRUE(fromFirst.empty());
        EXPECT_TRUE(fromSecond.empty());
        EXPECT_TRUE(marked(*copy, 3));
        EXPECT_FALSE(marked(*from, 3));
        press(*from, 4, "button");
        EXPECT_EQ(fromFirst, std::vector<int>{4});
        EXPECT_EQ(copyFirst, std::vector<int>{3});

        // Hiding cells in the copy must leave all 21 of the source showing.
        copy->SetItemCount(5);
        int shownByCopy = 0, shownByOriginal = 0;
        for (std::size_t i = 0; i < 21; ++i) {
            shownByCopy += copy->ItemSlotList[i]->activeSelf() ? 1 : 0;
            shownByOriginal += from->ItemSlotList[i]->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shownByCopy, 5);
        EXPECT_EQ(shownByOriginal, 21);
        // This copy is the source of the next round, which expects 21 visible cells and no marker
        // on cell 3, so both are put back.
        copy->SetItemCount(21);
        copy->ClearSelect();
        from->OnSelectedRecall.Clear();
        from->OnSelectedRecall2.Clear();
        copy->OnSelectedRecall.Clear();
        copy->OnSelectedRecall2.Clear();
        from = copy;
    }
}

// Writes down the selections it is bound to.
class Picker final : public Behaviour {
public:
    // One vector for each of the list's two selection events.
    std::vector<int> first, second;
    void Picked(int index) { first.push_back(index); }
    void Picked2(int index) { second.push_back(index); }
};

// A copied list's selections reach the copy of a listener that was copied with it, not the
// original's, and still reach a listener outside the copied tree.
TEST_F(ScrollListTest, ACopiedListsSelectionsReachTheCopiedListenersAndTheOnesOutside) {
    list_->InitScrollData();
    // On the list's own object, so Instantiate copies it along with the list. The outside listener
    // is on another object and is not copied.
    auto& inside = list_->gameObject().AddComponent<Picker>();
    auto& outside = GameObject::Create("outside").AddComponent<Picker>();
    for (Picker* p : {&inside, &outside}) {
        // Bound by object and method and not as a lambda, so the target is known and a copied list
        // can be pointed at the copied listener.
        list_->OnSelectedRecall += Callback<int>::Bind(p, &Picker::Picked);
        list_->OnSelectedRecall2 += Callback<int>::Bind(p, &Picker::Picked2);
    }
    // Copied before any click, so the copied listener starts with empty vectors.
    GameObject& copyObject =
        Object::Instantiate(list_->gameObject(), &GameObject::Find("Canvas")->transform());
    auto* copy = copyObject.GetComponent<WordList>();
    auto* copiedInside = copyObject.GetComponent<Picker>();
    ASSERT_NE(copiedInside, nullptr);
    auto press = [](WordList& list, std::size_t cell, const char* button) {
        list.ItemSlotList.at(cell)->transform().Find(button)->gameObject().GetComponent<Button>()->Click();
    };
    press(*copy, 3, "button");
    press(*copy, 5, "button2");
    EXPECT_EQ(copiedInside->first, std::vector<int>{3});
    EXPECT_EQ(copiedInside->second, std::vector<int>{5});
    EXPECT_TRUE(inside.first.empty());
    EXPECT_TRUE(inside.second.empty());
    // There is only one outside listener, and after the copy both lists report to it.
    EXPECT_EQ(outside.first, std::vector<int>{3});
    EXPECT_EQ(outside.second, std::vector<int>{5});
    press(*list_, 4, "button");
    EXPECT_EQ(inside.first, std::vector<int>{4});
    EXPECT_EQ(copiedInside->first, std::vector<int>{3});
    // 3 came from the copy and 4 from the original, in the order of the clicks.
    EXPECT_EQ(outside.first, (std::vector<int>{3, 4}));
    // The copied listener unsubscribes from the copy as it would from any list.
    EXPECT_TRUE(copy->OnSelectedRecall.Remove(Callback<int>::Bind(copiedInside, &Picker::Picked)));
    press(*copy, 2, "button");
    EXPECT_EQ(copiedInside->first, std::vector<int>{3});
    EXPECT_EQ(outside.first, (std::vector<int>{3, 4, 2}));
}

TEST_F(ScrollListTest, AScrollViewGlidesFivePercentPerStepAndLandsExactly) {
    GameObject& view = GameObject::Create("view", &GameObject::Find("Canvas")->transform());
    Rect(view, {400, 200});
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = GameObject::Create("content", &view.transform());
    auto& contentRect = Rect(content, {1400, 200});
    // Pivot and anchors at the left edge make an anchored x of 0 the start of the scroll. The
    // content is 1000 wider than the view, which is the distance to glide.
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetAnchorMin({0, 0.5f});
    contentRect.SetAnchorMax({0, 0.5f});
    contentRect.SetAnchoredPosition({0, 0});  // left end at the view's left edge
    scroll.content = &contentRect;
    // Without inertia only the glide moves the content, so each step can be checked exactly.
    scroll.inertia = false;
    auto& rate = view.AddComponent<ScrollViewRateShow>();
    auto& glide = view.AddComponent<ScrollRectSlowChange>();
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);
    // A frame of zero length, so that Start runs but the glide does not take its first step yet.
    Tick(1, 0.0f);  // Start: the components find the scroll view
    std::vector<float> seen;
    // The glide removes itself when it arrives, so it is looked up before each step instead of
    // through the reference. The limit of 200 steps keeps a glide that never arrives from hanging
    // the test.
    for (int step = 0; step < 200 && view.GetComponent<ScrollRectSlowChange>() != nullptr; ++step) {
        Tick(1, 0.02f);
        seen.push_back(scroll.horizontalNormalizedPosition());
    }
    (void)glide;
    ASSERT_GE(seen.size(), 2u);
    // Each step covers 5% of what is left: 0.05 first, then 0.05 + 0.05 * 0.95 = 0.0975.
    EXPECT_NEAR(seen[0], 0.05f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.0975f, 1e-4f);
    EXPECT_EQ(view.GetComponent<ScrollRectSlowChange>(), nullptr);
    EXPECT_NEAR(seen.back(), 1, 1e-5f);
    // Steps of 5% alone would never reach 1, so the last one covers the rest. That jump must be
    // small: what is left falls below 0.0085 after 93 steps, since 0.95 to the power 93 is about
    // 0.00848.
    EXPECT_NEAR(seen[seen.size() - 2], 1, 0.0085f);
    // The other component follows the scroll view, so it ends at the same position.
    EXPECT_NEAR(rate.MoveRate, 1, 1e-5f);

    // Without a scroll view to move it removes itself at its first step.
    GameObject& bare = GameObject::Create("bare");
    bare.AddComponent<ScrollRectSlowChange>();
    // Two frames leave room for Start and for the first step, at which it goes.
    Tick(2, 0.02f);
    EXPECT_EQ(bare.GetComponent<ScrollRectSlowChange>(), nullptr);
}

}  // namespace
}  // namespace canopy
