// The build list (assets/build.json) and the shared prefab folder: what a launch reads before the
// first scene, and the errors a bad list gives.
#include "tests/engine/scene/scene_test_types.h"

#include <gtest/gtest.h>

#include "engine/scene/AssetFile.h"
#include "engine/scene/PrefabMakers.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace mr::scene_test {
namespace {

namespace fs = std::filesystem;

// Runs the asset loading code against real files in a temporary directory. AssetsFolder creates
// the directory with its scenes and prefabs subfolders and deletes it when it goes out of scope;
// write fills it, and then installBuildList or a PrefabLibrary is pointed at it. Build list tests
// go on to load scenes by index through a SceneHarness, while prefab tests call find and read the
// error text. Some tests change or delete files between steps to tell a fresh read from a cached
// one, so the order of writes and loads matters.
class AssetsFolder {
public:
    AssetsFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "mr-assets-XXXXXX").string();
        // Throwing here skips the destructor, which is fine because no directory exists yet.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::create_directories(root / "scenes");
        // The subfolders have to exist before write is used, because an ofstream creates files but
        // no directories.
        fs::create_directories(root / "prefabs");
    }
    ~AssetsFolder() {
        // The error_code overload reports a failed removal through ec, where the other one would
        // throw out of a destructor.
        std::error_code ec;
        // Symbolic links are removed as links, so what they point to outside the directory is left
        // alone.
        fs::remove_all(root, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step reads it. A failed open goes unnoticed here.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }

    fs::path root;
};

TEST(BuildList, NamesComeFromFilesOrEntriesAndScenesLoadByIndex) {
    AssetsFolder assets;
    // The first entry is a bare path and takes its name from the file, "Splash". The second gives
    // its own name, which replaces "level".
    assets.write("build.json", R"({"scenes": ["scenes/Splash.json", {"file": "scenes/level.json", "name": "GamePlay"}]})");
    assets.write("scenes/Splash.json", R"({"objects": [{"prefab": "Logo"}]})");
    assets.write("scenes/level.json", R"({"objects": [{"name": "Track"}]})");
    assets.write("prefabs/Logo.json", R"({"name": "Logo", "components": [{"type": "Marker", "fields": {"label": "shared"}}]})");

    SceneHarness h;
    ASSERT_TRUE(installBuildList(h.engine, assets.root));
    ASSERT_EQ(h.engine.scenes().sceneCountInBuildSettings(), 2);
    EXPECT_EQ(h.engine.scenes().buildList()[0].name, "Splash");
    EXPECT_EQ(h.engine.scenes().indexOf("GamePlay"), 1);

    ASSERT_TRUE(h.engine.loadSceneNow(0));
    EXPECT_EQ(h.component<Marker>("Logo").label, "shared");
    ASSERT_TRUE(h.engine.loadSceneNow(1));
    // Loading scene 1 has removed the objects of scene 0.
    EXPECT_EQ(h.engine.findByPath("Logo"), nullptr);
    EXPECT_NE(h.engine.findByPath("Track"), nullptr);
    // The active scene carries the name from the list, not "level" from its file.
    EXPECT_EQ(h.engine.scenes().GetActiveScene().name, "GamePlay");
}

TEST(BuildList, ScenesAreReadWhenTheyLoadSoEditsNeedNoRestart) {
    AssetsFolder assets;
    assets.write("build.json", R"({"scenes": ["scenes/A.json"]})");
    assets.write("scenes/A.json", R"({"objects": [{"name": "First"}]})");
    SceneHarness h;
    ASSERT_TRUE(installBuildList(h.engine, assets.root));
    ASSERT_TRUE(h.engine.loadSceneNow(0));
    ASSERT_TRUE(h.engine.loadSceneNow(0));  // the same text again: the scene as expanded before
    EXPECT_NE(h.engine.findByPath("First"), nullptr);
    // The file changes after the list was installed and the scene was loaded twice, so a load that
    // trusted its earlier result would still produce First.
    assets.write("scenes/A.json", R"({"objects": [{"name": "Second"}]})");
    ASSERT_TRUE(h.engine.loadSceneNow(0));
    EXPECT_NE(h.engine.findByPath("Second"), nullptr);
    EXPECT_EQ(h.engine.findByPath("First"), nullptr);
}

TEST(BuildList, BadListsAreOneErrorLine) {
    // Pairs of a list text and a part of the expected message. In the duplicate case both entries
    // take the name A from the same file, and the fault is put on the second, hence scenes[1]. An
    // absolute path is refused in the same way as one that climbs out with "..".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "expected valid JSON"},
        {R"(["scenes/A.json"])", "expected an object {\"scenes\": [\"scenes/Name.json\", ...]}"},
        {R"({"scenes": ["../outside.json"]})", "scenes[0]: expected a path inside the assets folder, got '../outside.json'"},
        {R"({"scenes": ["/etc/hosts.json"]})", "scenes[0]: expected a path inside the assets folder"},
        {R"({"scenes": ["scenes/A.txt"]})", "scenes[0]: expected a .json scene file"},
        {R"({"scenes": ["scenes/Missing.json"]})", "scenes[0]: expected an existing file"},
        {R"({"scenes": ["scenes/A.json", {"file": "scenes/A.json"}]})", "scenes[1]: expected scene names used once, but 'A' comes twice"},
        {R"({"scenes": [7]})", "scenes[0]: expected a scene file path"},
        {R"({"scenes": [{"file": "scenes/A.json", "name": ""}]})", "scenes[0]: expected a non-empty \"name\" text"},
    };
    for (const auto& [list, message] : cases) {
        AssetsFolder assets;
        // Present in every case, so an entry that names it cannot fail for a missing file.
        assets.write("scenes/A.json", R"({"objects": []})");
        assets.write("build.json", list);
        SceneHarness h;
        // Marks the place in the log before the call, so lines written while the harness was set
        // up are not counted.
        const std::size_t from = h.engine.log().next();
        EXPECT_FALSE(installBuildList(h.engine, assets.root)) << list;
        const auto lines = h.engine.log().since(from);
        // An ASSERT, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << list;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // rfind with position 0 can match only at the start, so a result of 0 means the line
        // begins with this text.
        EXPECT_EQ(lines[0].text.rfind("Build list '" + (assets.root / "build.json").string() + "'", 0), 0u) << lines[0].text;
        EXPECT_NE(lines[0].text.find(message), std::string::npos) << lines[0].text;
    }
}

TEST(PrefabLibrary, ReadsFilesOnceFromSubfoldersTooAndRefusesNamesThatAreNotPlain) {
    AssetsFolder assets;
    assets.write("prefabs/Gate.json", R"({"name": "Gate"})");
    assets.write("prefabs/Broken.json", R"({"name": )");
    PrefabLibrary library(assets.root / "prefabs");
    std::string error;
    ASSERT_NE(library.find("Gate", error), nullptr);
    // With the file gone, the second find can succeed only from memory.
    fs::remove(assets.root / "prefabs/Gate.json");
    EXPECT_NE(library.find("Gate", error), nullptr);  // cached

    EXPECT_EQ(library.find("Broken", error), nullptr);
    EXPECT_NE(error.find("Broken.json: malformed JSON"), std::string::npos) << error;
    // The folder is made after the library, so subfolders are not listed once at construction.
    fs::create_directories(assets.root / "prefabs/parts");
    assets.write("prefabs/parts/Post.json", R"({"name": "Post"})");
    EXPECT_NE(library.find("parts/Post", error), nullptr) << error;
    // The rule looks at the text of the name: "parts/../Gate" would lead back to the cached Gate
    // and is refused all the same. Empty parts, as in "parts//Post" or "parts/", parts starting
    // with a dot and backslashes are refused too.
    for (const char* name : {"../Gate", "parts/../Gate", "parts/.hidden", "/Gate", "parts//Post", "parts/", ".hidden", "", "x\\y"}) {
        EXPECT_EQ(library.find(name, error), nullptr) << name;
        EXPECT_EQ(error, "no prefab can be named like that") << name;
    }
}

// A folder of names handed to a maker: its templates come from the maker (never from a file of
// that name), its failures name the prefab and why, and names outside the folder read files.
TEST(PrefabLibrary, NamesInAMakersFolderAreMadeByItAndItsFailuresAreReported) {
    AssetsFolder assets;
    fs::create_directories(assets.root / "prefabs/made");
    // The file holds a different "name" from what the maker returns, so the result shows which of
    // the two was used.
    assets.write("prefabs/made/Gate.json", R"({"name": "FromFile"})");
    assets.write("prefabs/Gate.json", R"({"name": "Gate"})");
    auto makers = std::make_shared<PrefabMakers>();
    std::vector<std::string> asked;
    // The callback captures asked and assets by reference, so finds that reach it must happen
    // while both are alive.
    makers->add("made/", [&](const std::string& name, const PrefabMakerContext& where, std::string& error) -> std::optional<nlohmann::json> {
        asked.push_back(name);
        EXPECT_EQ(where.assetsRoot, assets.root);
        if (name == "made/Broken") {
            error = "row 3 has no length";
            // An empty optional means failure, and the text left in error becomes the end of the
            // library's message.
            return std::nullopt;
        }
        // Valid JSON but not an object, which the library has to refuse itself since the maker
        // reports no error.
        if (name == "made/List") return nlohmann::json::array();
        // Drops the five characters of "made/", so "made/Gate" gives the name "Gate".
        return nlohmann::json{{"name", name.substr(5)}};
    });
    PrefabLibrary library(assets.root / "prefabs", assets.root, makers);
    std::string error;
    const nlohmann::json* gate = library.find("made/Gate", error);
    ASSERT_NE(gate, nullptr) << error;
    EXPECT_EQ((*gate)["name"], "Gate") << "made, not read from made/Gate.json";
    EXPECT_NE(library.find("made/Gate", error), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"made/Gate"}) << "a made template is kept";

    EXPECT_EQ(library.find("made/Broken", error), nullptr);
    EXPECT_EQ(error, "prefab 'made/Broken': row 3 has no length");
    EXPECT_EQ(library.find("made/List", error), nullptr);
    EXPECT_NE(error.find("gave no object"), std::string::npos) << error;
    EXPECT_EQ(library.find("made/../Gate", error), nullptr) << "the name rules come first";

    const nlohmann::json* plain = library.find("Gate", error);
    ASSERT_NE(plain, nullptr) << error;
    EXPECT_EQ((*plain)["name"], "Gate");
    // The failed names were asked for once each, and neither "made/../Gate" nor "Gate" appears.
    EXPECT_EQ(asked, (std::vector<std::string>{"made/Gate", "made/Broken", "made/List"})) << "only names in its folder reach the maker";
}

// Asset files that are not plain files of the assets folder: each is refused with a reason
// naming the file, for scenes, prefabs and the build list alike, and none hangs or fills memory.
TEST(AssetFiles, OnlyRegularFilesInsideTheFolderWithinTheCapAreRead) {
    // make puts a bad file at the path it is given; outside is a path in a second temporary
    // folder, used by the link that leads out.
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const fs::path& outside)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
         "leads outside the assets folder"},
        {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "is not a regular file (a FIFO)"},
        {"a file over the cap",
         [](const fs::path& f, const fs::path&) {
             std::ofstream(f) << "{}";
             // One byte past the cap: 67108864 is 64 * 1024 * 1024, so the file is 67108865 bytes
             // long.
             fs::resize_file(f, kMaxAssetFileBytes + 1);  // sparse: no disk space used
         },
         "more than the 67108864 allowed"},
        {"a link out of the folder",
         [](const fs::path& f, const fs::path& outside) {
             // The target is an existing file with valid JSON, so the refusal comes from where it
             // lies.
             std::ofstream(outside) << R"({"name": "Gate", "objects": []})";
             fs::create_symlink(outside, f);
         },
         "leads outside the assets folder"},
        {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directories(f); }, "is not a regular file (a folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsFolder outsideFolder;
        const fs::path outside = outsideFolder.root / "elsewhere.json";
        {
            SCOPED_TRACE("prefab");
            // Each block has its own folder, because creating a link or a FIFO fails when the path
            // is already taken.
            AssetsFolder assets;
            c.make(assets.root / "prefabs/Gate.json", outside);
            PrefabLibrary library(assets.root / "prefabs", assets.root);
            std::string error;
            EXPECT_EQ(library.find("Gate", error), nullptr);
            EXPECT_NE(error.find("prefab file " + (assets.root / "prefabs/Gate.json").string() + ": it"), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        {
            SCOPED_TRACE("build list");
            AssetsFolder assets;
            c.make(assets.root / "build.json", outside);
            SceneHarness h;
            const std::size_t from = h.engine.log().next();
            EXPECT_FALSE(installBuildList(h.engine, assets.root));
            // Searching from the mark keeps lines from the harness setup out of the result.
            EXPECT_TRUE(h.engine.log().contains(c.reason, from));
        }
        if (std::string_view(c.what) == "a folder") continue;  // the build list refuses a folder itself
        {
            SCOPED_TRACE("scene");
            AssetsFolder assets;
            assets.write("build.json", R"({"scenes": ["scenes/A.json"]})");
            // A proper scene file has to be there while the list is installed, since a missing one
            // is refused at that point.
            assets.write("scenes/A.json", R"({"objects": []})");
            SceneHarness h;
            ASSERT_TRUE(installBuildList(h.engine, assets.root));
            // The good file must go first, or make could not create its link or FIFO at the same
            // path.
            fs::remove(assets.root / "scenes/A.json");
            c.make(assets.root / "scenes/A.json", outside);
            const std::size_t from = h.engine.log().next();
            EXPECT_FALSE(h.engine.loadSceneNow(0));
            EXPECT_TRUE(h.engine.log().contains("Scene file '" + (assets.root / "scenes/A.json").string() + "'", from));
            EXPECT_TRUE(h.engine.log().contains(c.reason, from));
        }
    }
}

TEST(AssetFiles, LinksThatStayInsideTheFolderAreFollowed) {
    AssetsFolder assets;
    fs::create_directories(assets.root / "shared");
    assets.write("shared/Gate.json", R"({"name": "Gate"})");
    // A relative link target is resolved from the link's own folder, prefabs, so it leads to
    // shared/Gate.json under the same root.
    fs::create_symlink("../shared/Gate.json", assets.root / "prefabs/Gate.json");
    PrefabLibrary library(assets.root / "prefabs", assets.root);
    std::string error;
    EXPECT_NE(library.find("Gate", error), nullptr) << error;
}

}  // namespace
}  // namespace mr::scene_test
