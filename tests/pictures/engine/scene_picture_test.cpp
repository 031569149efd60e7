// Draws a small scene through the real OpenGL path and checks chosen pixels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/pictures/RenderHarness.h"

namespace engine {
namespace {

using testing::Luminance;
using testing::Near;
using testing::RenderHarness;

constexpr int kWidth = 480;
constexpr int kHeight = 270;
// Three steps of an 8-bit colour channel, room for rounding in the shader and the frame buffer.
constexpr float kTolerance = 3.0f / 255.0f;

const Color kCube{0.8f, 0.3f, 0.2f, 1.0f};
const Color kAmbient{0.2f, 0.2f, 0.2f, 1.0f};
const Color kSkyTop{0.1f, 0.3f, 0.8f, 1.0f};
const Color kSkyHorizon{0.9f, 0.9f, 0.95f, 1.0f};
const Color kParticle{0.1f, 0.9f, 0.2f, 1.0f};
const Color kTrail{1.0f, 0.0f, 1.0f, 1.0f};

// Every call makes a material of its own, so a test can change one object's shader or colour
// without touching the others.
GameObject* Primitive(Runtime& rt, const char* name, const char* primitive, const Color& c,
                      const Vector3& pos, const Vector3& scale) {
    GameObject* go = rt.CreateObject(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->primitive = primitive;
    auto mat = std::make_shared<Material>(ShaderKind::Lit);
    mat->SetColor(c);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

// Builds a rectangle from plain coordinates. With both anchors on the parent's lower-left corner
// the offsets are distances from it: {20, 20, 100, 50} spans x 20 to 120 and y 20 to 70, the same
// axes as RenderHarness::At.
RectTransform* UiRect(Runtime& rt, Transform* parent, const char* name, Rect r) {
    GameObject* go = rt.CreateObject(name);
    go->transform()->SetParent(parent, false);
    auto* t = go->AddComponent<RectTransform>();
    t->anchorMin = t->anchorMax = {0, 0};
    t->offsetMin = {r.x, r.y};
    t->offsetMax = {r.xMax(), r.yMax()};
    return t;
}

Image* UiImage(Runtime& rt, Transform* parent, const char* name, Rect r, const Color& c) {
    Image* img = UiRect(rt, parent, name, r)->gameObject()->AddComponent<Image>();
    img->color = c;
    return img;
}

class ScenePicture : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so no test touches a missing window
    // or the null pointers below.
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        h.render->settings().ambientLight = kAmbient;
        auto sky = std::make_shared<Material>(ShaderKind::Sky);
        sky->SetColor("_TopColor", kSkyTop);
        sky->SetColor("_HorizonColor", kSkyHorizon);
        sky->SetColor("_BottomColor", Color{0.2f, 0.2f, 0.2f, 1.0f});
        h.render->settings().skybox = sky;
        Runtime& rt = *h.rt;
        ui = &rt.AddSystem(std::make_unique<UISystem>());
        // The renderer draws the interface from this list, so the UISystem has to be added first.
        h.render->SetUiDrawList(&ui->drawList());

        GameObject* cam = rt.CreateObject("Camera");
        cam->SetTag("MainCamera");
        // The camera keeps its default rotation and looks level along +z, so faces turned towards
        // it are those at the lower z.
        cam->transform()->SetPosition({0, 1.5f, -6});
        camera = cam->AddComponent<Camera>();
        GameObject* sun = rt.CreateObject("Sun");
        // Tilted by 45 degrees, the sun meets the ground and the faces towards the camera at the
        // same angle. One factor, 0.2 + cos 45 = 0.907, therefore gives the expected colour of
        // both.
        sun->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        sun->AddComponent<Light>();
        Primitive(rt, "Ground", "Plane", Color::gray(), {0, 0, 0}, {1, 1, 1});
        // At 1.2 wide around (-1.5, 1, 0) the cube spans y 0.4 to 1.6, and its front face lies at
        // z = -0.6, where the tests sample it.
        cube = Primitive(rt, "Cube", "Cube", kCube, {-1.5f, 1.0f, 0}, {1.2f, 1.2f, 1.2f});
    }

    Vector2 Project(const Vector3& world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Reads the captured frame where the point projects to, without asking whether the point is
    // visible: something nearer on the same ray gives its own colour. Call Capture after the last
    // Step, or the pixels are those of an older frame.
    Color PixelAt(const Vector3& world) const {
        const Vector2 p = Project(world);
        return h.At(int(p.x), int(p.y));
    }

    // Built with the fixture, before SetUp runs. The pointers below lead into its runtime and are
    // valid only while it lives.
    RenderHarness h{kWidth, kHeight};
    UISystem* ui = nullptr;
    Camera* camera = nullptr;
    GameObject* cube = nullptr;
};

TEST_F(ScenePicture, LitCubeSkyAndBlobShadow) {
    h.Step(2);
    h.Capture();
    // The face towards the camera gets ambient plus the sun at 45 degrees.
    const float light = kAmbient.r + Mathf::Cos(45 * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(PixelAt({-1.5f, 1.0f, -0.6f}), kCube * light, kTolerance));

    // The sky follows the gradient along the view ray of each pixel.
    for (int y : {kHeight - 1, kHeight / 2 + 40}) {
        // The added 0.5 aims the ray through the pixel's centre, where the shader evaluates it.
        // The direction's y is the blend weight: 0 is the horizon colour, 1 the top colour.
        const Ray ray = camera->ScreenPointToRay({kWidth / 2 + 0.5f, y + 0.5f, 0});
        const Color want = Color::Lerp(kSkyHorizon, kSkyTop, ray.direction.y);
        EXPECT_TRUE(Near(h.At(kWidth / 2, y), want, 4.0f / 255.0f)) << "row " << y;
    }

    // The cube floats 0.4 above the ground: a soft disc darkens the ground beneath it only.
    const float shadowed = Luminance(PixelAt({-1.5f, 0.0f, -0.5f}));
    // This point is 1.7 to the left of the cube's edge at x = -2.1, out of the disc's reach.
    const float open = Luminance(PixelAt({-3.8f, 0.0f, -0.5f}));
    EXPECT_LT(shadowed, open * 0.85f);
    EXPECT_TRUE(Near(PixelAt({-3.8f, 0.0f, -0.5f}), Color::gray() * light, kTolerance));
}

TEST_F(ScenePicture, ParticlesAndTrailDrawOverTheScene) {
    Runtime& rt = *h.rt;
    GameObject* fx = rt.CreateObject("Sparks");
    fx->transform()->SetPosition({1.5f, 1.0f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // No speed, a long life and a radius of 0 hold the particle exactly at the emitter, so its
    // centre can be sampled at a known place.
    ps->main.startSpeedMin = ps->main.startSpeedMax = 0;
    ps->main.startLifetimeMin = ps->main.startLifetimeMax = 100;
    ps->main.startSizeMin = ps->main.startSizeMax = 0.8f;
    ps->main.startColorMin = ps->main.startColorMax = kParticle;
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0;
    ps->emission.rateOverTime = 0;
    // A single burst of one at time 0, with the steady rate off, gives the count of exactly 1
    // checked below.
    ps->emission.bursts = {{0.0f, 1}};
    ps->material = std::make_shared<Material>(ShaderKind::ParticleAlpha);

    GameObject* blade = rt.CreateObject("Blade");
    auto* trail = blade->AddComponent<TrailRenderer>();
    // Ten seconds outlast the 21 steps of 1/60 s (0.35 s), so the start of the ribbon has not
    // expired when the picture is taken.
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.25f;
    trail->startColor = trail->endColor = kTrail;
    // Less than the 0.1 the blade moves per step, so no move is too short to extend the ribbon.
    trail->minVertexDistance = 0.05f;
    // The blade goes from x = -1 to x = 1 with a step at each of the 21 places; setting them all
    // before one step would leave no path to draw.
    for (int i = 0; i <= 20; ++i) {
        blade->transform()->SetPosition({-1.0f + 0.1f * float(i), 2.6f, 0});
        h.Step();
    }
    h.Capture();
    EXPECT_EQ(ps->particleCount(), 1);
    EXPECT_TRUE(Near(PixelAt({1.5f, 1.0f, 0}), kParticle, kTolerance));
    EXPECT_TRUE(Near(PixelAt({0.0f, 2.6f, 0}), kTrail, kTolerance));
    // Just past the end of the ribbon is sky again.
    EXPECT_FALSE(Near(PixelAt({1.4f, 2.6f, 0}), kTrail, 0.2f));
}

TEST_F(ScenePicture, ScreenCanvasImageTextAndHalfFilledBar) {
    Runtime& rt = *h.rt;
    GameObject* canvasGo = rt.CreateObject("Hud");
    canvasGo->AddComponent<RectTransform>();
    // With the reference size equal to the window, one canvas unit is one pixel, so the rectangles
    // below can be sampled by their own numbers.
    canvasGo->AddComponent<Canvas>()->referenceResolution = {float(kWidth), float(kHeight)};
    Transform* hud = canvasGo->transform();
    UiImage(rt, hud, "Badge", {20, 20, 100, 50}, Color::red());
    UiImage(rt, hud, "BarBack", {20, 230, 200, 20}, Color{0.1f, 0.1f, 0.1f, 1.0f});
    // Same rectangle as BarBack and created after it, so it covers the back wherever it is filled.
    Image* fill = UiImage(rt, hud, "BarFill", {20, 230, 200, 20}, Color::green());
    fill->type = ImageType::Filled;
    // Half of 200 fills x 20 to 120; from 120 to 220 the back shows. The samples at 70 and 170 are
    // the middles of the two halves.
    fill->fillAmount = 0.5f;
    UiImage(rt, hud, "Plate", {260, 20, 200, 60}, Color::black());
    Text* label = UiRect(rt, hud, "Score", {270, 25, 180, 50})->gameObject()->AddComponent<Text>();
    label->text = "SCORE 42";
    label->fontSize = 32;
    h.Step(2);
    h.Capture();

    EXPECT_TRUE(Near(h.At(70, 45), Color::red(), kTolerance));
    EXPECT_TRUE(Near(h.At(70, 240), Color::green(), kTolerance));
    EXPECT_TRUE(Near(h.At(170, 240), Color{0.1f, 0.1f, 0.1f, 1}, kTolerance));
    // White glyphs on the black plate: plenty of bright pixels, and the plate shows between them.
    int bright = 0, dark = 0;
    // The label's rectangle holds 180 x 50 = 9000 pixels. Blended glyph edges fall between the two
    // limits and count as neither, and the low minimums leave room for differences in glyph
    // shapes.
    for (int y = 25; y < 75; ++y)
        for (int x = 270; x < 450; ++x) {
            const float l = Luminance(h.At(x, y));
            bright += l > 0.9f;
            dark += l < 0.05f;
        }
    EXPECT_GT(bright, 150);
    EXPECT_GT(dark, 2000);
}

TEST_F(ScenePicture, WorldCanvasesDrawInTheSceneBehindNearerThings) {
    Runtime& rt = *h.rt;
    auto bar = [&](const char* name, const Vector3& at, const Color& c) {
        GameObject* go = rt.CreateObject(name);
        go->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
        // A world canvas takes its size from its transform: 100 x 20 units at a scale of 0.01 make
        // a bar 1 by 0.2 in the scene.
        go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        GameObject* fill = rt.CreateObject("Fill");
        // Passing false keeps the child's local values, so it takes on the canvas's small scale
        // instead of compensating for it.
        fill->transform()->SetParent(go->transform(), false);
        fill->AddComponent<RectTransform>();
        fill->AddComponent<Image>()->color = c;
    };
    bar("Health", {1.5f, 2.2f, 0}, Color::yellow());
    bar("Hidden", {-1.5f, 1.0f, 2.0f}, Color::blue());  // behind the cube
    h.Step(2);
    h.Capture();
    EXPECT_TRUE(Near(PixelAt({1.5f, 2.2f, 0}), Color::yellow(), kTolerance));
    const float light = kAmbient.r + Mathf::Cos(45 * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(PixelAt({-1.5f, 1.0f, -0.6f}), kCube * light, kTolerance));
}

// A figure behind a pillar shows through it as a flat silhouette, blended over the pillar; where
// nothing hides it, and where its own parts cover each other, it is drawn as itself. A pillar
// that can fade (a transparent material, still opaque) hides the figure all the same.
TEST_F(ScenePicture, SeenThroughFigureShowsBehindAPillar) {
    Runtime& rt = *h.rt;
    // Takes the fixture's cube out, leaving only the pillar and the figure in front of the ground
    // and sky.
    cube->SetActive(false);
    const Color pillarColor{0.6f, 0.6f, 0.6f, 1}, bodyColor{0.2f, 0.6f, 0.3f, 1},
        shieldColor{0.9f, 0.8f, 0.1f, 1}, silhouette{0.0f, 1.0f, 1.0f, 0.5f};
    // The pillar reaches y = 2 with its front at z = -0.25. The body behind it is 3 high and 0.6
    // wide, so it sticks out above but not at the sides.
    GameObject* pillarObject =
        Primitive(rt, "Pillar", "Cube", pillarColor, {0, 1, 0}, {1, 2, 0.5f});
    GameObject* hero = Primitive(rt, "Hero", "Cube", bodyColor, {0, 1.5f, 2}, {0.6f, 3, 0.6f});
    GameObject* shield =
        Primitive(rt, "Shield", "Cube", shieldColor, {0, 2.6f, 1.5f}, {0.3f, 0.3f, 0.3f});
    // As a child of the hero the shield belongs to the figure, so it must not turn the body behind
    // it into a silhouette.
    shield->transform()->SetParent(hero->transform());
    auto* seeThrough = hero->AddComponent<SeeThrough>();
    seeThrough->color = silhouette;
    const float light = kAmbient.r + Mathf::Cos(45 * Mathf::Deg2Rad);
    // The silhouette's alpha of 0.5 sets the mix over this colour: pillar grey 0.6 x 0.907 = 0.544
    // with cyan gives about (0.27, 0.77, 0.77).
    const Color pillar = pillarColor * light;
    for (ShaderKind pillarShader : {ShaderKind::Lit, ShaderKind::Transparent}) {
        pillarObject->GetComponent<MeshRenderer>()->sharedMaterial()->shader = pillarShader;
        // The round before ended with it switched off, so it is turned on again for the second
        // shader.
        seeThrough->SetEnabled(true);
        h.Step(2);
        h.Capture();
        const char* kind = ShaderKindName(pillarShader);
        // In front of the hidden body: half pillar, half silhouette.
        EXPECT_TRUE(
            Near(PixelAt({0, 1, -0.25f}), Color::Lerp(pillar, silhouette, 0.5f), kTolerance))
            << kind;
        // The pillar beside the body, the body above the pillar, the shield before the body.
        EXPECT_TRUE(Near(PixelAt({-0.4f, 1, -0.25f}), pillar, kTolerance)) << kind;
        // Seen from the camera, the ray to this point passes the pillar at a height of about 2.6
        // and also clears the shield's top edge at 2.75, so only the body can be hit.
        EXPECT_TRUE(Near(PixelAt({0.1f, 2.95f, 1.7f}), bodyColor * light, kTolerance)) << kind;
        // The shield's front face: its centre at z = 1.5 less half its 0.3 depth.
        EXPECT_TRUE(Near(PixelAt({0, 2.6f, 1.35f}), shieldColor * light, kTolerance)) << kind;

        // Switched off, the hidden body leaves the pillar alone.
        seeThrough->SetEnabled(false);
        // Capture returns the last drawn frame, so the switch shows only after another step.
        h.Step();
        h.Capture();
        EXPECT_TRUE(Near(PixelAt({0, 1, -0.25f}), pillar, kTolerance)) << kind;
    }
}

}  // namespace
}  // namespace engine
