#!/usr/bin/env bash
# Draws the pictures of the README into docs/images/ with `morphrace screenshot`: the main menu, a
# level in play with its HUD, a zone sign, the wrong-form cue, the level-complete panel with its
# coin multiplier before and after the rewarded video, the ads test harness, the rating dialog,
# the nineteen vehicle forms side by side, and an interstitial and a banner of the ads sandbox. Each run starts from a fresh install and a fixed clock, so the
# pictures come out the same every time.
#   scripts/screenshots.sh            (uses build/bin/morphrace; MORPHRACE=path picks another)
# Without a display it runs under xvfb-run (package xvfb).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${MORPHRACE:-$root/build/bin/morphrace}
out=$root/docs/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

if [ ! -x "$bin" ]; then
    echo "screenshots.sh: no game at $bin (build it first, or set MORPHRACE)" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && ! command -v xvfb-run > /dev/null; then
    echo "screenshots.sh: no display and no xvfb-run (install the package xvfb)" >&2
    exit 1
fi

shoot() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x720x24" "$bin" screenshot "$@"
    else
        "$bin" screenshot "$@"
    fi
}
portrait=(--width 360 --height 640)

# The main menu, a second after it opens.
shoot --scene Menu --seconds 1 "${portrait[@]}" --out "$out/menu.png"

# Level 1 as a player races it, through the keys: the car on the road, the bicycle on the bike
# lane (Q), the boat (3) once the river begins; the HUD shows the level, the progress to the
# Finish and the next sign in sight.
cat > "$tmp/level.jsonl" <<'JSON'
{"cmd":"step","frames":3}
{"cmd":"click","path":"Canvas/StartPanel/StartButton"}
{"cmd":"advance","seconds":5.6}
{"cmd":"input","key":"Q"}
{"cmd":"advance","seconds":6.4}
{"cmd":"input","key":"Alpha3"}
{"cmd":"advance","seconds":3}
JSON
shoot --scene Gameplay --script "$tmp/level.jsonl" "${portrait[@]}" --out "$out/level.png"

# A zone sign close up: the bike lane's board, picturing the bicycle, passing on the left.
cat > "$tmp/sign.jsonl" <<'JSON'
{"cmd":"step","frames":3}
{"cmd":"click","path":"Canvas/StartPanel/StartButton"}
{"cmd":"advance","seconds":1.4}
JSON
shoot --scene Gameplay --script "$tmp/sign.jsonl" "${portrait[@]}" --out "$out/sign.png"

# The wrong-form cue: still a bicycle where the river begins; the boat's button blinks, the
# bicycle's is marked wrong and the hint names the key.
cat > "$tmp/wrong.jsonl" <<'JSON'
{"cmd":"step","frames":3}
{"cmd":"click","path":"Canvas/StartPanel/StartButton"}
{"cmd":"advance","seconds":5.6}
{"cmd":"input","key":"Q"}
{"cmd":"advance","seconds":8}
JSON
shoot --scene Gameplay --script "$tmp/wrong.jsonl" "${portrait[@]}" --out "$out/wrong-form.png"

# The same race as the level picture, won: the level-complete panel with its summary line and
# the coin multiplier, its pointer sweeping the bar. The level's base coin count is drawn at
# random when the level is won; the picture sets it to 4.
cp "$tmp/level.jsonl" "$tmp/complete.jsonl"
cat >> "$tmp/complete.jsonl" <<'JSON'
{"cmd":"call","path":"GamePlay","component":"GamePlay","method":"winGame"}
{"cmd":"static","class":"constant","field":"gameplaycoinConter","value":4}
{"cmd":"advance","seconds":1.5}
JSON
shoot --scene Gameplay --script "$tmp/complete.jsonl" "${portrait[@]}" --out "$out/level-complete.png"

# The multiplier paid: the whole road from the splash scene (which brings the services layer),
# 50 coins stored, the level won, the interstitial after the win watched, the pointer stopped by
# the video button and the sandbox's rewarded video watched to its reward.
cat > "$tmp/paid.jsonl" <<'JSON'
{"cmd":"until","scene":"Menu","max_seconds":10}
{"cmd":"prefs","op":"set_int","key":"Coins","value":50}
{"cmd":"step","frames":2}
{"cmd":"click","path":"MenuCanvas/MainMenuPanel/PlayButton"}
{"cmd":"until","scene":"Gameplay","max_seconds":10}
JSON
cat "$tmp/level.jsonl" >> "$tmp/paid.jsonl"
cat >> "$tmp/paid.jsonl" <<'JSON'
{"cmd":"call","path":"GamePlay","component":"GamePlay","method":"winGame"}
{"cmd":"static","class":"constant","field":"gameplaycoinConter","value":4}
{"cmd":"advance","seconds":4.9}
{"cmd":"click","path":"Canvas/LevelCompletePanel/VideoButton"}
{"cmd":"advance","seconds":3.5}
JSON
shoot --script "$tmp/paid.jsonl" "${portrait[@]}" --out "$out/level-complete-paid.png"

# The ads test harness started on its own (its scene wakes its own services object), after a tap
# on the SDK start and on the rating button: the layer's answers in the log view below.
cat > "$tmp/harness.jsonl" <<'JSON'
{"cmd":"step","frames":3}
{"cmd":"click","path":"HarnessCanvas/initAds"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","path":"HarnessCanvas/showRateUS"}
{"cmd":"advance","seconds":0.5}
JSON
shoot --scene SampleSceneForAds --script "$tmp/harness.jsonl" "${portrait[@]}" --out "$out/harness.png"

# The rating dialog over the harness, opened by the rating trigger at level 10, four stars chosen.
cat > "$tmp/rating.jsonl" <<'JSON'
{"cmd":"step","frames":3}
{"cmd":"set","path":"Services","component":"VornUtility","field":"UserReviewLevelNo","value":10}
{"cmd":"click","path":"HarnessCanvas/showRateUS"}
{"cmd":"step","frames":2}
{"cmd":"click","path":"Services/RateUsDialog/PortraitDialog/Panel/Star4"}
{"cmd":"advance","seconds":0.5}
JSON
shoot --scene SampleSceneForAds --script "$tmp/rating.jsonl" "${portrait[@]}" --out "$out/rating.png"

# The nineteen forms in kind order (man first, tank last), left to right and row by row, in a
# scene of their own beside the game's prefabs.
mkdir -p "$tmp/assets/scenes"
cp -r "$root/assets/prefabs" "$tmp/assets/prefabs"  # a link would lead outside the assets folder, which the loader refuses
echo '{"scenes": ["scenes/Forms.json"]}' > "$tmp/assets/build.json"
kinds=(Man Car SnowMobile Cycle Boat AirWing RocketCar Tractor DumpTruck Helicopter SkateBoard DirtBike Train
       CutterVan LawnMower Bulldozer FireTruck Driller Tank)
{
    echo '{"objects": ['
    echo '  {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "fields": {"intensity": 1.1}}]},'
    echo '  {"name": "Ground", "transform": {"position": [0, -0.5, -6], "scale": [30, 1, 24]}, "components": [{"type": "MeshRenderer", "fields": {"color": "#9aa59a"}}]},'
    echo '  {"name": "Camera", "transform": {"position": [-5.8, 15.4, 15.1], "rotation": [34.7, 164.9, 0]}, "components": [{"type": "Camera", "fields": {"fieldOfView": 35}}]},'
    # five a row, 4 m apart; rows 4.2 m apart, the first the farthest from the camera
    printf '%s\n' "${kinds[@]}" | awk -v n="${#kinds[@]}" '{
        i = NR - 1
        printf "  {\"name\": \"%s\", \"transform\": {\"position\": [%.1f, 0.5, %.1f], \"rotation\": [0, 25, 0]}, \"children\": [{\"prefab\": \"forms/%s\", \"name\": \"Model\"}]}%s\n",
               $1, (2 - i % 5) * 4.0, (int(i / 5) - 3) * 4.2, $1, (NR < n ? "," : "")
    }'
    echo ']}'
} > "$tmp/assets/scenes/Forms.json"
shoot --assets "$tmp/assets" --width 800 --height 450 --out "$out/forms.png"

# The SDK sandbox's overlays: an interstitial on screen over the start of a level, and a standard
# banner at the bottom of the main menu (sample ads, as a placement would show them).
cat > "$tmp/interstitial.jsonl" <<'JSON'
{"cmd":"step","frames":30}
{"cmd":"sandbox","set":{"ads":{"interstitial":{"user":"driver"}}}}
{"cmd":"sandbox","sample":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712"}
{"cmd":"step","frames":2}
JSON
shoot --scene Gameplay --script "$tmp/interstitial.jsonl" "${portrait[@]}" --out "$out/interstitial.png"
cat > "$tmp/banner.jsonl" <<'JSON'
{"cmd":"step","frames":30}
{"cmd":"sandbox","sample":"banner","unit":"ca-app-pub-3940256099942544/6300978111","size":"banner","position":1}
{"cmd":"advance","seconds":0.5}
JSON
shoot --scene Menu --script "$tmp/banner.jsonl" "${portrait[@]}" --out "$out/banner.png"

ls -l "$out"/*.png
