#!/usr/bin/env bash
# Renders each hero's model for its hero-selection card: a PNG with a transparent background in
# content/Resources/Textures (resource "Textures/TEX_card<Hero>").
set -euo pipefail
cd "$(dirname "$0")/../.."
models=content/Resources/Models
textures=content/Resources/Textures
render() {  # model, picture, pose, turn
  blender -b --factory-startup -t 4 -P tools/art/render_model.py -- --model "$models/$1.glb" \
    --out "$textures/$2.png" --pose "$3" --turn "$4" --size 384x480 --samples 48 >/dev/null
}
render MDL_heroMelee TEX_cardHeroMelee attack2:0.25 -30
render MDL_heroRanged TEX_cardHeroRanged shoot:0.0 -40
# Stored with a palette (colours and opacities): a seventh of the full-colour picture's bytes.
/usr/bin/python3 tools/art/palette_png.py "$textures/TEX_cardHeroMelee.png" "$textures/TEX_cardHeroRanged.png"
