"""Floor and wall textures of the seven stage themes, drawn with numpy and written as PNG.

    python3 tools/art/stage_textures.py [CONTENT_DIR [WORK_DIR]]

Every picture goes to WORK_DIR (default build/art/textures), from where tools/art/stage_kit.py
embeds them in the stage models; a wall picture that a material of the content names (the tall
obstacles') goes to CONTENT_DIR too (default content/Resources/Textures).

Every picture tiles seamlessly (noise and cell patterns wrap around the edges). A floor picture
covers 4 x 4 world units at 512 pixels (128 texels a unit, sharp at phone resolutions); a wall
picture covers 4 units wide and 4 high, its lower half the wall face, its upper quarter the cap
stone and the quarter between the trim band. The pictures are stored with a palette of 256
colours each (chosen per picture by k-means), which keeps them small for the web download.
The same seed gives the same bytes.
"""

import os
import struct
import sys
import zlib

import numpy as np

SIZE = 512


# ---------------------------------------------------------------------------------------------
# Tiling building blocks


def value_noise(rng, size, cells, octaves=4, gain=0.5):
    """Tileable fractal value noise in 0..1: smooth-step interpolation of a wrapped random grid."""
    out = np.zeros((size, size), np.float32)
    amp, total = 1.0, 0.0
    for _ in range(octaves):
        grid = rng.random((cells, cells)).astype(np.float32)
        t = np.arange(size, dtype=np.float32) * cells / size
        i0 = np.floor(t).astype(int) % cells
        i1 = (i0 + 1) % cells
        f = t - np.floor(t)
        f = f * f * (3 - 2 * f)
        rows = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
        rows1 = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
        out += amp * (rows * (1 - f)[:, None] + rows1 * f[:, None])
        total += amp
        amp *= gain
        cells *= 2
        if cells > size:
            break
    return out / total


def voronoi(rng, size, count):
    """Wrapped Voronoi: distance to the nearest and second-nearest point, and the cell's index."""
    pts = rng.random((count, 2)).astype(np.float32) * size
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    d1 = np.full((size, size), 1e9, np.float32)
    d2 = np.full((size, size), 1e9, np.float32)
    idx = np.zeros((size, size), np.int32)
    for k, (px, py) in enumerate(pts):
        dx = np.abs(xx - px)
        dy = np.abs(yy - py)
        dx = np.minimum(dx, size - dx)
        dy = np.minimum(dy, size - dy)
        d = np.sqrt(dx * dx + dy * dy)
        closer = d < d1
        d2 = np.where(closer, d1, np.minimum(d2, d))
        idx = np.where(closer, k, idx)
        d1 = np.where(closer, d, d1)
    return d1, d2, idx


def rect_tiles(size, rows, cols, offset_rows=0.0, grout=3):
    """A running-bond layout: each pixel's tile id and its distance in pixels to the tile's edge."""
    yy, xx = np.mgrid[0:size, 0:size]
    th, tw = size / rows, size / cols
    row = (yy // th).astype(int)
    shift = (row % 2) * offset_rows * tw
    xs = (xx + shift) % size
    col = (xs // tw).astype(int)
    ly = yy - row * th
    lx = xs - col * tw
    edge = np.minimum(np.minimum(lx, tw - 1 - lx), np.minimum(ly, th - 1 - ly))
    tile = row * cols + col
    return tile, edge


def mix(a, b, t):
    t = np.clip(t, 0, 1)[..., None]
    return a * (1 - t) + b * t


def rgb(c):
    return np.array(c, np.float32)[None, None, :]


def per_tile(rng, tile, spread):
    """One random value in -spread..spread per tile id."""
    vals = (rng.random(int(tile.max()) + 1).astype(np.float32) * 2 - 1) * spread
    return vals[tile]


def scratches(rng, size, count, length, strength):
    """Thin straight wear lines at random angles, wrapped."""
    img = np.zeros((size, size), np.float32)
    for _ in range(count):
        x, y = rng.random(2) * size
        a = rng.random() * np.pi
        n = int(length * (0.5 + rng.random()))
        for s in range(n):
            img[int(y + s * np.sin(a)) % size, int(x + s * np.cos(a)) % size] = strength
    return img


def cracks(rng, size, count, strength):
    """Meandering hairline cracks: random walks, wrapped."""
    img = np.zeros((size, size), np.float32)
    for _ in range(count):
        x, y = rng.random(2) * size
        a = rng.random() * 2 * np.pi
        for _ in range(int(60 + rng.random() * 120)):
            a += (rng.random() - 0.5) * 0.8
            x += np.cos(a) * 1.5
            y += np.sin(a) * 1.5
            img[int(y) % size, int(x) % size] = strength
    return img


def shade_edges(edge, width):
    """0 in the grout, rising to 1 a bevel's width inside the tile."""
    return np.clip(edge / float(width), 0, 1)


# ---------------------------------------------------------------------------------------------
# Floors (4 x 4 units a picture)


def floor_hall(rng):
    # Polished flagstones 1 unit square (4 x 4 in the picture), every tile a little different.
    tile, edge = rect_tiles(SIZE, 4, 4)
    n = value_noise(rng, SIZE, 8)
    fine = value_noise(rng, SIZE, 64, 2)
    base = mix(rgb([0.80, 0.76, 0.68]), rgb([0.70, 0.66, 0.60]), n + per_tile(rng, tile, 0.6))
    base *= (0.92 + 0.16 * fine)[..., None]
    checker = ((tile // 4 + tile % 4) % 2).astype(np.float32)
    base *= (1 - 0.07 * checker)[..., None]
    bevel = shade_edges(edge, 6)
    base = mix(rgb([0.30, 0.28, 0.26]), base, 0.25 + 0.75 * bevel)
    wear = scratches(rng, SIZE, 70, 40, 1) + cracks(rng, SIZE, 6, 1)
    base *= (1 - 0.18 * wear)[..., None]
    return base


def floor_yard(rng):
    # Brick pavers in running bond, dusty, with earth in the joints.
    tile, edge = rect_tiles(SIZE, 16, 8, 0.5)
    n = value_noise(rng, SIZE, 8)
    fine = value_noise(rng, SIZE, 128, 2)
    brick = mix(rgb([0.70, 0.42, 0.30]), rgb([0.55, 0.36, 0.28]), per_tile(rng, tile, 0.5) + 0.5)
    brick *= (0.85 + 0.3 * fine)[..., None]
    dust = np.clip((n - 0.55) * 3, 0, 1)
    brick = mix(brick, rgb([0.66, 0.58, 0.46]), dust * 0.6)
    joint = rgb([0.36, 0.30, 0.24])
    base = mix(joint, brick, shade_edges(edge, 3))
    base *= (1 - 0.25 * cracks(rng, SIZE, 10, 1))[..., None]
    return base


def floor_canyon(rng):
    # Dry cracked clay: Voronoi plates with dark crack lines and scattered pebbles.
    d1, d2, idx = voronoi(rng, SIZE, 60)
    n = value_noise(rng, SIZE, 4)
    fine = value_noise(rng, SIZE, 128, 2)
    plate = mix(rgb([0.86, 0.58, 0.38]), rgb([0.74, 0.46, 0.30]), n + per_tile(rng, idx, 0.4))
    plate *= (0.88 + 0.24 * fine)[..., None]
    crack = np.clip((d2 - d1) / 4.0, 0, 1)
    base = mix(rgb([0.36, 0.22, 0.15]), plate, 0.2 + 0.8 * crack)
    p1, _, _ = voronoi(rng, SIZE, 90)
    pebble = np.clip(1 - p1 / 4.0, 0, 1)
    base = mix(base, rgb([0.55, 0.48, 0.42]), pebble)
    return base


def floor_ember(rng):
    # Dark basalt plates split by glowing cracks.
    d1, d2, idx = voronoi(rng, SIZE, 28)
    n = value_noise(rng, SIZE, 8)
    fine = value_noise(rng, SIZE, 128, 2)
    rock = mix(rgb([0.24, 0.20, 0.19]), rgb([0.34, 0.28, 0.26]), n + per_tile(rng, idx, 0.4))
    rock *= (0.8 + 0.4 * fine)[..., None]
    gap = d2 - d1
    glow = np.clip(1 - gap / 5.0, 0, 1) ** 1.5
    hot = mix(rgb([0.75, 0.20, 0.05]), rgb([1.0, 0.70, 0.25]), np.clip(1 - gap / 1.6, 0, 1))
    base = mix(rock, hot, glow)
    soot = value_noise(rng, SIZE, 16) > 0.62
    base = np.where(soot[..., None], base * 0.8, base)
    return base


def floor_frost(rng):
    # Flagstones of packed snow and clear ice, 1 unit square: the snow pressed flat and grainy,
    # the ice blue with white fractures and skate scuffs, snow caught along the joints. Every
    # mark follows the tiles, so nothing drifts over the floor like a cloud.
    tile, edge = rect_tiles(SIZE, 4, 4)
    grain = value_noise(rng, SIZE, 128, 2)
    speck = value_noise(rng, SIZE, 256, 1)
    n = value_noise(rng, SIZE, 16, 2)
    kind = rng.random(int(tile.max()) + 1) < 0.6  # True: packed snow
    snowy = kind[tile]
    snow = mix(rgb([0.80, 0.86, 0.93]), rgb([0.89, 0.92, 0.96]), n + per_tile(rng, tile, 0.4))
    snow *= (0.94 + 0.1 * grain)[..., None]
    snow = np.where((speck > 0.8)[..., None], snow * 0.9, snow)  # pressed-in grit
    snow = np.where((speck < 0.12)[..., None], np.minimum(snow * 1.06, 1.0), snow)  # glints
    ice = mix(rgb([0.60, 0.76, 0.88]), rgb([0.70, 0.83, 0.93]), n + per_tile(rng, tile, 0.5))
    ice *= (0.96 + 0.06 * grain)[..., None]
    ice = mix(ice, rgb([0.92, 0.96, 1.0]), cracks(rng, SIZE, 40, 0.8))
    ice *= (1 - 0.12 * scratches(rng, SIZE, 60, 50, 1))[..., None]
    top = np.where(snowy[..., None], snow, ice)
    bevel = shade_edges(edge, 7)
    base = mix(rgb([0.36, 0.48, 0.62]), top, 0.35 + 0.65 * bevel)
    # Snow packed into the joints here and there, a few pixels wide along the tile edges.
    caught = (value_noise(rng, SIZE, 32, 2) > 0.5) & (edge < 4)
    base = np.where(caught[..., None], rgb([0.88, 0.92, 0.96]) * (0.95 + 0.08 * grain)[..., None],
                    base)
    return base


def floor_sunken(rng):
    # Old mossy flagstones, irregular, with moss in the joints and dark puddles.
    d1, d2, idx = voronoi(rng, SIZE, 24)
    n = value_noise(rng, SIZE, 8)
    fine = value_noise(rng, SIZE, 128, 2)
    stone = mix(rgb([0.50, 0.52, 0.46]), rgb([0.40, 0.43, 0.40]), n + per_tile(rng, idx, 0.5))
    stone *= (0.85 + 0.3 * fine)[..., None]
    joint = np.clip((d2 - d1) / 7.0, 0, 1)
    moss = rgb([0.26, 0.42, 0.18]) * (0.8 + 0.4 * fine)[..., None]
    base = mix(moss, stone, joint)
    patch = np.clip((value_noise(rng, SIZE, 8) - 0.6) * 4, 0, 1)
    base = mix(base, moss, patch * 0.8)
    puddle = np.clip((value_noise(rng, SIZE, 4, 3) - 0.68) * 8, 0, 1)
    base = mix(base, rgb([0.16, 0.22, 0.22]), puddle * 0.8)
    return base


def floor_storm(rng):
    # Dark slate throne-room tiles with violet inlay lines between them.
    tile, edge = rect_tiles(SIZE, 2, 2)
    n = value_noise(rng, SIZE, 8)
    fine = value_noise(rng, SIZE, 128, 2)
    slate = mix(rgb([0.24, 0.24, 0.30]), rgb([0.32, 0.31, 0.38]), n + per_tile(rng, tile, 0.4))
    slate *= (0.85 + 0.3 * fine)[..., None]
    inlay = (edge < 5) & (edge >= 1)
    base = np.where(inlay[..., None], rgb([0.62, 0.48, 0.90]), slate)
    base = np.where((edge < 1)[..., None], rgb([0.12, 0.11, 0.15]), base)
    # A diamond inside every tile.
    yy, xx = np.mgrid[0:SIZE, 0:SIZE]
    h = SIZE // 2
    diamond = np.abs((xx % h) - h / 2) + np.abs((yy % h) - h / 2)
    ring = (np.abs(diamond - h * 0.3) < 2.0)
    base = np.where(ring[..., None], base * 0.6 + rgb([0.5, 0.4, 0.7]) * 0.4, base)
    base *= (1 - 0.2 * scratches(rng, SIZE, 50, 30, 1))[..., None]
    return base


# ---------------------------------------------------------------------------------------------
# Walls (4 units wide, 4 high a picture: rows 0..255 the face, 256..383 the trim, 384.. the cap)


def wall_picture(rng, face_colors, joint, block_rows, block_cols, trim, cap, moss=None,
                 glow=None, rough=0.3, bond=0.5):
    img = np.zeros((SIZE, SIZE, 3), np.float32)
    half = SIZE // 2
    tile, edge = rect_tiles(half, block_rows, block_cols, bond)
    n = value_noise(rng, half, 8)
    fine = value_noise(rng, half, 64, 2)
    # rect_tiles makes a square; stretch it to the face's 512 x 256 by tiling twice sideways.
    face = mix(rgb(face_colors[0]), rgb(face_colors[1]), n + per_tile(rng, tile, 0.6))
    face *= (1 - rough / 2 + rough * fine)[..., None]
    face = mix(rgb(joint), face, 0.2 + 0.8 * shade_edges(edge, 3))
    if moss is not None:
        m = np.clip((value_noise(rng, half, 8) - 0.5) * 3, 0, 1)
        yy = np.mgrid[0:half, 0:half][0] / half
        face = mix(face, rgb(moss), m * yy)  # moss climbs from the foot (image rows go down)
    if glow is not None:
        d1, d2, _ = voronoi(rng, half, 10)
        g = np.clip(1 - (d2 - d1) / 2.5, 0, 1) * (np.mgrid[0:half, 0:half][0] / half)
        face = mix(face, rgb(glow), g)
    img[half:, :half] = face  # bottom half of the picture: the face (v 0..0.5)
    img[half:, half:] = face
    band = SIZE // 4
    t = value_noise(rng, band, 16, 3)
    tstrip = rgb(trim) * (0.85 + 0.3 * t)[..., None]
    yy = np.arange(band)[:, None]
    tstrip = np.where(((yy < 8) | (yy > band - 9))[..., None], tstrip * 0.7, tstrip)
    tstrip = np.tile(tstrip, (1, 4, 1))
    img[band:half] = tstrip
    c = value_noise(rng, band, 16, 3)
    cstrip = rgb(cap) * (0.85 + 0.3 * c)[..., None]
    cstrip = np.tile(cstrip, (1, 4, 1))
    seams = (np.arange(SIZE) % 128 < 3)[None, :, None]
    cstrip = np.where(seams, cstrip * 0.6, cstrip)
    img[:band] = cstrip
    return img


THEMES = {
    "Hall": (floor_hall, dict(face_colors=([0.78, 0.74, 0.66], [0.66, 0.62, 0.56]),
                              joint=[0.42, 0.40, 0.36], block_rows=4, block_cols=4,
                              trim=[0.55, 0.42, 0.28], cap=[0.86, 0.82, 0.74])),
    "Yard": (floor_yard, dict(face_colors=([0.66, 0.40, 0.30], [0.52, 0.32, 0.26]),
                              joint=[0.60, 0.55, 0.48], block_rows=8, block_cols=4,
                              trim=[0.46, 0.36, 0.30], cap=[0.70, 0.62, 0.52])),
    "Canyon": (floor_canyon, dict(face_colors=([0.80, 0.50, 0.32], [0.62, 0.36, 0.24]),
                                  joint=[0.42, 0.26, 0.18], block_rows=6, block_cols=2,
                                  trim=[0.70, 0.44, 0.30], cap=[0.88, 0.64, 0.44],
                                  rough=0.5, bond=0.3)),
    "Ember": (floor_ember, dict(face_colors=([0.30, 0.24, 0.22], [0.22, 0.18, 0.17]),
                                joint=[0.12, 0.09, 0.08], block_rows=4, block_cols=3,
                                trim=[0.50, 0.22, 0.12], cap=[0.36, 0.30, 0.28],
                                glow=[1.0, 0.45, 0.12])),
    "Frost": (floor_frost, dict(face_colors=([0.74, 0.86, 0.94], [0.60, 0.74, 0.86]),
                                joint=[0.46, 0.60, 0.74], block_rows=4, block_cols=4,
                                trim=[0.52, 0.66, 0.84], cap=[0.94, 0.97, 1.0], rough=0.15)),
    "Sunken": (floor_sunken, dict(face_colors=([0.48, 0.50, 0.44], [0.38, 0.42, 0.38]),
                                  joint=[0.24, 0.30, 0.24], block_rows=4, block_cols=3,
                                  trim=[0.36, 0.44, 0.36], cap=[0.52, 0.56, 0.48],
                                  moss=[0.26, 0.42, 0.18])),
    "Storm": (floor_storm, dict(face_colors=([0.30, 0.29, 0.36], [0.22, 0.22, 0.28]),
                                joint=[0.14, 0.13, 0.18], block_rows=4, block_cols=2,
                                trim=[0.56, 0.44, 0.84], cap=[0.40, 0.38, 0.48])),
}


# ---------------------------------------------------------------------------------------------
# Palette PNG


def quantise(img, rng, colours=256, rounds=8):
    """k-means in RGB (or RGBA) on a sample of the picture, then every pixel to its nearest
    centre."""
    flat = img.reshape(-1, img.shape[-1])
    sample = flat[rng.choice(len(flat), 20000, replace=False)]
    centres = sample[rng.choice(len(sample), colours, replace=False)].copy()
    for _ in range(rounds):
        d = ((sample[:, None, :] - centres[None, :, :]) ** 2).sum(-1)
        near = d.argmin(1)
        for k in range(colours):
            members = sample[near == k]
            if len(members):
                centres[k] = members.mean(0)
    index = np.empty(len(flat), np.uint8)
    for s in range(0, len(flat), 16384):
        d = ((flat[s:s + 16384, None, :] - centres[None, :, :]) ** 2).sum(-1)
        index[s:s + 16384] = d.argmin(1)
    return index.reshape(img.shape[:2]), centres


def write_palette_png(path, index, palette):
    h, w = index.shape
    raw = b"".join(b"\x00" + index[y].tobytes() for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    pal = (np.clip(palette, 0, 1) * 255 + 0.5).astype(np.uint8)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", pal[:, :3].tobytes())
    if pal.shape[1] == 4:  # each colour's opacity
        png += chunk(b"tRNS", pal[:, 3].tobytes())
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "content", "Resources", "Textures")
    work = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build", "art", "textures")
    os.makedirs(content, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    named = named_by_materials(os.path.join(content, "..", "Materials"))
    for seed, (theme, (floor, wall)) in enumerate(THEMES.items()):
        for kind, make in (("Floor", lambda r: floor(r)), ("Wall", lambda r: wall_picture(r, **wall))):
            rng = np.random.default_rng(1000 + seed * 10 + len(kind))
            img = np.clip(make(rng), 0, 1)
            index, palette = quantise(img, rng)
            name = "TEX_%s%s" % (kind.lower(), theme)
            dirs = [work] + ([content] if name in named else [])
            for folder in dirs:
                path = os.path.join(folder, name + ".png")
                write_palette_png(path, index, palette)
                print("%s %d bytes" % (path, os.path.getsize(path)))


def named_by_materials(folder):
    """The texture names the content's materials use ("Textures/TEX_wallYard": TEX_wallYard)."""
    names = set()
    for root, _, files in os.walk(folder):
        for f in files:
            if f.endswith(".json"):
                with open(os.path.join(root, f)) as fh:
                    text = fh.read()
                for part in text.split('"Textures/')[1:]:
                    names.add(part.split('"')[0])
    return names


if __name__ == "__main__":
    main()
