#pragma once
// A scene file that could not be loaded: where (file, object path, field or key) and what was
// expected there. The loader stops at the first one and reports it as a single line.
#include <stdexcept>
#include <string>

namespace mr {

struct SceneError {
    std::string file;
    std::string object;    // object path inside the scene, empty for the file itself
    std::string prefab;    // the prefab the object's data came from, if any
    std::string where;     // e.g. "field 'Button.interactable'", "key 'tag'", empty
    std::string expected;  // what was expected there (and what was found)

    // "Scene file 'F', object 'A/B' (from prefab 'P'), field 'T.f': expected ..."
    std::string message() const;
};

// Thrown inside the loader to unwind to its entry point; never leaves it.
class SceneLoadFailure : public std::runtime_error {
public:
    explicit SceneLoadFailure(SceneError e) : std::runtime_error(e.expected), error(std::move(e)) {}
    SceneError error;
};

[[noreturn]] inline void failScene(std::string object, std::string where, std::string expected, std::string prefab = {}) {
    throw SceneLoadFailure(SceneError{"", std::move(object), std::move(prefab), std::move(where), std::move(expected)});
}

}  // namespace mr
