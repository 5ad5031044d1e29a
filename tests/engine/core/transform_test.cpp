// Transform maths: Euler angles in and out, parenting and reparenting, world positions set under a parent.
#include "engine/core/Engine.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mr::test {
namespace {

// Checks transforms from two sides: poses against numbers worked out by hand, and the world values
// a transform keeps between reads against ones rebuilt from the local values. expectVec compares
// within a tolerance for the first kind. For the second, freshMatrix, freshRotation and freshScale
// walk up the parents without reading a kept value, and expectFresh demands exact equality with
// them. The largest test runs its cases in order on one shared Tree, each starting from the pose
// and parentage the last one left, so inserting or moving a case can change the meaning of those
// after it.
void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Angles in degrees as set, as read back, and the direction they give. Negative angles and full
// turns are folded when read: -90 returns as 270 and 540 as 180. Forward is +Z turned by the
// rotation, so 90 about Y gives +X, and 30 about X dips it to y = -0.5. Turning about Z leaves
// forward alone: for {10, 20, 30} it is (sin 20 cos 10, -sin 10, cos 20 cos 10).
struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;
    glm::vec3 forward;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, DegreesInAndOut) {
    Engine e(EngineOptions{false});
    Transform& t = e.createObject("O").transform();
    t.setEulerAngles(GetParam().in);
    expectVec(t.eulerAngles(), GetParam().out);
    expectVec(t.forward(), GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                                           EulerCase{{0, 90, 0}, {0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}},
                                           EulerCase{{30, 0, 0}, {30, 0, 0}, {0, -0.5f, 0.866f}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}, {0.3368f, -0.1736f, 0.9254f}},
                                           EulerCase{{0, 540, 0}, {0, 180, 0}, {0, 0, -1}}),
                         [](const auto& p) {
                             const glm::vec3 in = p.param.in;
                             return caseName("x" + namePart(in.x) + " y" + namePart(in.y) + " z" + namePart(in.z));
                         });

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    Engine e(EngineOptions{false});
    GameObject& parent = e.createObject("P");
    GameObject& child = e.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the
    // quarter turn about Y makes it (2,0,0), and the parent's offset gives (12,0,0).
    expectVec(child.transform().position(), {12, 0, 0});
    expectVec(child.transform().forward(), {1, 0, 0});

    child.transform().setPosition({0, 5, 0});
    expectVec(child.transform().position(), {0, 5, 0});

    // Without a second argument setParent keeps the world pose, so the child's local rotation,
    // zero until now, has to take over the parent's 90 degrees.
    child.setParent(nullptr);
    expectVec(child.transform().position(), {0, 5, 0});
    expectVec(child.transform().eulerAngles(), {0, 90, 0});
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(parent.children().empty());
}

// World views are kept between reads: every change above an object must reach what it reports,
// however the reads and the changes interleave, and its change count must grow with it.
TEST(TransformTest, KeptWorldViewsFollowEveryChangeAboveThem) {
    Engine e(EngineOptions{false});
    GameObject& root = e.createObject("R");
    GameObject& mid = e.createObject("M", &root);
    GameObject& leaf = e.createObject("L", &mid);
    GameObject& other = e.createObject("O");
    mid.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({1, 0, 0});
    expectVec(leaf.transform().position(), {1, 0, 1});

    // The leaf is fresh; its parent is read, then the root changes.
    std::uint64_t seen = leaf.transform().changeCount();
    expectVec(mid.transform().position(), {0, 0, 1});
    root.transform().setLocalPosition({0, 3, 0});
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {1, 3, 1});

    // Two changes without a read in between, from two levels.
    seen = leaf.transform().changeCount();
    root.transform().setLocalScale({2, 2, 2});
    mid.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {0, 3, 0});  // (1,0,0) turned to (0,0,-1), scaled, + (0,3,2)
    expectVec(leaf.transform().lossyScale(), {2, 2, 2});
    expectVec(leaf.transform().forward(), {1, 0, 0});

    // Nothing changed: the count stands still, however often it is read.
    seen = leaf.transform().changeCount();
    const std::uint64_t lineage = leaf.transform().lineageCount();
    // The results are thrown away on purpose: the calls show that reading does not raise the
    // count.
    leaf.transform().position();
    root.transform().rotation();
    EXPECT_EQ(leaf.transform().changeCount(), seen);

    // A new parent above: the world pose moves with it unless it is kept.
    other.transform().setLocalPosition({100, 0, 0});
    // false keeps the local values rather than the world pose, so the leaf jumps along with its
    // parent and loses the root's scale of 2.
    mid.setParent(&other, false);
    EXPECT_NE(leaf.transform().lineageCount(), lineage);
    expectVec(leaf.transform().position(), {100, 0, 0});  // (1,0,0) turned by the middle: (0,0,-1), + (0,0,1)
    expectVec(leaf.transform().lossyScale(), {1, 1, 1});
}

// Setting a world position under a parent goes through the parent's kept inverse: it must be the
// inverse of the parent's pose of the moment, whatever changed above since the last set.
TEST(TransformTest, WorldPositionsSetUnderAChangingParentLandWhereAsked) {
    Engine e(EngineOptions{false});
    GameObject& root = e.createObject("R");
    GameObject& parent = e.createObject("P", &root);
    GameObject& child = e.createObject("C", &parent);
    // The target stays the same throughout, so an inverse left from an earlier step shows at once.
    // With the parent moved to (5,0,0) the child's local position must become (-2,-2,7); the old
    // inverse would store (3,-2,7) and put the child at (8,-2,7).
    const glm::vec3 target{3, -2, 7};
    // The changes add up, each applied on top of the ones before. The empty ones at both ends
    // cover the very first set and a set with nothing changed above since the last one.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { parent.transform().setLocalPosition({5, 0, 0}); },
        [&] { parent.transform().setLocalEulerAngles({0, 90, 0}); },
        [&] { root.transform().setLocalScale({2, 1, 0.5f}); },
        [&] { root.transform().setLocalPosition({0, 4, 0}); },
        [&] { parent.setParent(nullptr, false); },
        [] {},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        child.transform().setPosition(target);
        expectVec(child.transform().position(), target);
        expectVec(parent.transform().TransformPoint(parent.transform().InverseTransformPoint(target)), target);
    }
}

// The world views a transform keeps, and the walk that marks them stale, against views made
// afresh from the local values up the chain at every step: each kind of change, after reads that
// leave different parts of the tree fresh, must land in every view below it.
glm::mat4 freshMatrix(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    const Transform* p = t.parent();
    return p ? freshMatrix(*p) * local : local;
}

// Normalises at each level below the top. expectFresh compares exactly, so the order of
// multiplying and normalising here has to match the engine's to the last bit.
glm::quat freshRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? glm::normalize(freshRotation(*p) * t.localRotation()) : t.localRotation();
}

// Scales multiply component by component and ignore the rotations in between: a root of (2, 0.5,
// 3) over an unscaled mid and a leaf of (1, 2, 0.5) gives (2, 1, 1.5).
glm::vec3 freshScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? freshScale(*p) * t.localScale() : t.localScale();
}

// Compares floats without a tolerance, so that a view left over from before a small change cannot
// pass as rounding.
void expectFresh(const Transform& t) {
    SCOPED_TRACE(t.gameObject().name());
    // The pose first: it is kept apart from the matrix, which is composed only when asked for.
    const glm::mat4 fresh = freshMatrix(t);
    const glm::vec3 position = t.position();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(position[i], fresh[3][i]) << "position " << i;
    const glm::quat rotation = freshRotation(t);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.rotation()[i], rotation[i]) << "rotation " << i;
    const glm::vec3 scale = freshScale(t);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.lossyScale()[i], scale[i]) << "scale " << i;
    const glm::mat4 kept = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_EQ(kept[c][r], fresh[c][r]) << "column " << c << ", row " << r;
    }
}

// Holds references to objects owned by the engine, so it must not outlive it. Members are
// initialised in the order of their declaration, which is why root stands before mid and mid
// before leaf: each takes the address of the one above. Some cases later move mid under other.
struct Tree {
    explicit Tree(Engine& e)
        : root(e.createObject("Root")),
          mid(e.createObject("Mid", &root)),
          leaf(e.createObject("Leaf", &mid)),
          sibling(e.createObject("Sibling", &root)),
          other(e.createObject("Other")) {}
    GameObject& root;
    GameObject& mid;
    GameObject& leaf;
    GameObject& sibling;
    GameObject& other;
    // The order is fixed and does not follow the parentage, so an index means the same object
    // before and after a change.
    std::vector<GameObject*> all() { return {&root, &mid, &leaf, &sibling, &other}; }
};

// read picks which views are fresh when change strikes. moved is one-sided: objects named in it
// must show a new change count, while the rest are not checked for standing still. An object whose
// view was already stale may be left out, as in the case with nothing read, where the list is
// empty although the root moves.
struct FreshnessCase {
    std::string name;
    std::function<void(Tree&)> read;    // what is looked at before the change
    std::function<void(Tree&)> change;  // the change itself
    std::vector<std::string> moved;     // whose change count must grow
};

TEST(TransformTest, KeptWorldViewsEqualViewsMadeAfresh) {
    Engine e(EngineOptions{false});
    Tree tree(e);
    tree.root.transform().setLocalPosition({1, 2, 3});
    tree.mid.transform().setLocalPosition({0, 0.5f, 4});
    tree.mid.transform().setLocalEulerAngles({10, 20, 30});
    tree.leaf.transform().setLocalPosition({-1, 0.25f, 2});
    tree.leaf.transform().setLocalScale({1, 2, 0.5f});
    tree.sibling.transform().setLocalPosition({3, 0, 0});
    tree.other.transform().setLocalPosition({7, 0, -2});
    tree.other.transform().setLocalEulerAngles({0, 135, 0});

    const auto nothing = [](Tree&) {};
    // A leaf's position depends on the poses above it, so this read also brings up to date
    // whichever objects are its ancestors at that time.
    const auto leafOnly = [](Tree& t) { t.leaf.transform().position(); };
    const auto midOnly = [](Tree& t) { t.mid.transform().position(); };
    const auto everything = [](Tree& t) {
        for (GameObject* o : t.all()) o->transform().localToWorldMatrix();
    };
    const std::vector<FreshnessCase> cases = {
        {"root moves, only the leaf read",
         leafOnly,
         [](Tree& t) {
             t.root.transform().setLocalPosition({-2, 1, 0});
         },
         {"Root", "Mid", "Leaf"}},
        {"root moves, only its other child read",
         [](Tree& t) { t.sibling.transform().position(); },
         [](Tree& t) {
             t.root.transform().setLocalPosition({-2, 1, 1});
         },
         {"Root", "Sibling"}},
        {"root moves again, nothing read",
         nothing,
         [](Tree& t) {
             t.root.transform().setLocalPosition({0, 1, 5});
         },
         {}},
        {"mid turns, only mid read",
         midOnly,
         [](Tree& t) {
             t.mid.transform().setLocalEulerAngles({0, 75, 5});
         },
         {"Mid"}},
        {"root turns, mid read, the leaf below it not",
         midOnly,
         [](Tree& t) {
             t.root.transform().setLocalEulerAngles({5, 40, 0});
         },
         {"Root", "Mid"}},
        {"root scales, everything read",
         everything,
         [](Tree& t) {
             // Uneven scale above a turned mid shears the world matrices of mid and leaf, so they
             // can no longer be rebuilt from position, rotation and lossy scale alone.
             t.root.transform().setLocalScale({2, 0.5f, 3});
         },
         {"Root", "Mid", "Leaf", "Sibling"}},
        {"mid moves twice, everything read",
         everything,
         [](Tree& t) {
             t.mid.transform().setLocalPosition({1, 1, 1});
             t.mid.transform().setLocalRotation(glm::quat(0.5f, 0.5f, -0.5f, 0.5f));
         },
         {"Mid", "Leaf"}},
        {"the leaf set in world space under its turned parent",
         everything,
         [](Tree& t) {
             t.leaf.transform().setPosition({4, -3, 9});
         },
         {"Leaf"}},
        {"mid taken under another parent, everything read", everything, [](Tree& t) { t.mid.setParent(&t.other, false); }, {"Mid", "Leaf"}},
        {"the new parent moves, the leaf read through it",
         leafOnly,
         [](Tree& t) {
             // mid has hung under other since the previous case, so this change has to reach the
             // leaf.
             t.other.transform().setLocalPosition({0, -4, 1});
         },
         {"Other", "Mid", "Leaf"}},
        {"the old parent moves, everything read",
         everything,
         [](Tree& t) {
             t.root.transform().setLocalPosition({9, 9, 9});
         },
         {"Root", "Sibling"}},
        {"mid back under the root, keeping its world pose", everything, [](Tree& t) { t.mid.setParent(&t.root, true); }, {"Mid", "Leaf"}},
        {"the root moves after that, only the leaf read",
         leafOnly,
         [](Tree& t) {
             t.root.transform().setLocalPosition({-1, 0, -1});
         },
         {"Root", "Mid", "Leaf"}},
        // A parent with no pose at all places its children by their local values alone.
        {"the root back to no pose at all, everything read",
         everything,
         [](Tree& t) {
             t.root.transform().setLocalPosition({0, 0, 0});
             t.root.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
             t.root.transform().setLocalScale({1, 1, 1});
         },
         {"Root", "Mid", "Leaf", "Sibling"}},
        {"mid set in world space under it",
         everything,
         [](Tree& t) {
             t.mid.transform().setPosition({2, -3, 4});
             t.mid.transform().setRotation(quatFromEulerDegrees({10, 50, 0}));
             // Checked inside the change because expectFresh only compares world views with the
             // local values; a setter that stored the wrong local values would still agree with
             // itself there.
             expectVec(t.mid.transform().position(), {2, -3, 4});
             expectVec(t.mid.transform().eulerAngles(), {10, 50, 0});
         },
         {"Mid", "Leaf"}},
        {"the root turns away from no pose, only the leaf read",
         leafOnly,
         [](Tree& t) { t.root.transform().setLocalRotation(glm::quat(0.8f, 0.0f, 0.6f, 0.0f)); },
         {"Root", "Mid", "Leaf"}},
        {"mid set in world space under the turned root",
         everything,
         [](Tree& t) {
             // The root is turned now, so the world values asked for must be converted into its
             // space, unlike two cases earlier, where local and world were the same.
             t.mid.transform().setPosition({-5, 1, 2});
             t.mid.transform().setRotation(quatFromEulerDegrees({0, 300, 20}));
             expectVec(t.mid.transform().position(), {-5, 1, 2});
             expectVec(t.mid.transform().eulerAngles(), {0, 300, 20});
         },
         {"Mid", "Leaf"}},
        {"the root scaled from no pose, nothing read below it",
         [](Tree& t) { t.root.transform().position(); },
         [](Tree& t) {
             // Brings the root back to no pose and has its matrix made in that state, so the scale
             // that follows must replace that matrix and also reach the children, which until then
             // were placed by their local values alone.
             t.root.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
             t.root.transform().localToWorldMatrix();
             t.root.transform().setLocalScale({1, 1, 2});
         },
         {"Root"}},
    };
    for (const FreshnessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything stale again (the checks of the case before read every view), then the reads.
        for (GameObject* top : {&tree.root, &tree.other}) top->transform().setLocalPosition(top->transform().localPosition());
        c.read(tree);
        std::vector<std::uint64_t> before;
        // Counts are taken after the reads and right before the change, so that a difference comes
        // from the change alone.
        for (GameObject* o : tree.all()) before.push_back(o->transform().changeCount());
        c.change(tree);
        const std::vector<GameObject*> objects = tree.all();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const bool mustMove = std::find(c.moved.begin(), c.moved.end(), objects[i]->name()) != c.moved.end();
            if (mustMove) {
                EXPECT_NE(objects[i]->transform().changeCount(), before[i]) << objects[i]->name();
            }
        }
        // Every object is compared, not just the ones in moved, which catches a stale view even
        // where no count is required to grow.
        for (GameObject* o : objects) expectFresh(o->transform());
    }
}

TEST(TransformTest, ReparentingRefusesCycles) {
    Engine e(EngineOptions{false});
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B", &a);
    // b is already below a, so this would close a loop, and a walk up the parents such as
    // freshMatrix would not end. The call must leave both links as they were.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace mr::test
