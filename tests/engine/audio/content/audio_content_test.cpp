/*
 * Checks that an audio source can be read from JSON content, with its clip found by resource path.
 * Each test gets a scratch folder with one good and one truncated WAV file, and the resource
 * search is pointed at it. Read() then passes a component's text through the object builder, which
 * sets the fields and loads the clip. The type registry and the resource cache are shared by the
 * whole process, so types are registered once for the suite and the cache is emptied after each
 * test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavEncode.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AudioContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterAudioTypes(TypeRegistry::Instance()); }

    AudioContentTest() {
        fs::create_directories(root_ / "Sounds");
        // 2205 samples at 22050 Hz last 0.1 s, the length the reading test expects.
        const std::vector<std::int16_t> samples(2205, 1000);
        Write("Sounds/beep.wav", EncodeWav16(22050, 1, samples));
        // Starts like a WAV file but ends after six bytes, inside the header.
        Write("Sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2});
        Resources::SetSearchRoots({root_});
    }
    ~AudioContentTest() override {
        Resources::UnloadAll();
        Resources::SetSearchRoots({});
        fs::remove_all(root_);
    }

    // The folder must exist already, since ofstream does not create one. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root_ / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The object is staged, not live, so reading it starts no sound. The second callback can
    // return null because the texts used here refer to no other object.
    AudioSource* Read(const char* text) {
        GameObject* go = rt_.CreateStagedObject("speaker");
        ObjectBuilder builder(
            ctx_, [this](std::string n) { return rt_.CreateStagedObject(std::move(n)); },
            [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
        builder.ReadComponent(go, Json::parse(text), "/components/0");
        return go->GetComponent<AudioSource>();
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root_ = fs::temp_directory_path() / ("bb_audio_content_" + std::to_string(::getpid()));
    Runtime rt_;
    LoadContext ctx_{"speaker.json"};
};

TEST_F(AudioContentTest, ReadsSourceFieldsAndItsClipByResourcePath) {
    AudioSource* s = Read(R"({"type": "AudioSource", "clip": "Sounds/beep", "volume": 0.5,
        "pitch": 1.25, "loop": true, "mute": false, "playOnAwake": false})");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "beep");
    EXPECT_FLOAT_EQ(s->clip->length(), 0.1f);
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->pitch, 1.25f);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->playOnAwake);
    // Loaded once and shared.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/beep"), s->clip);
}

TEST_F(AudioContentTest, MissingOrBrokenClipIsAContentError) {
    EXPECT_THROW(Read(R"({"type": "AudioSource", "clip": "Sounds/none"})"), ContentError);
    try {
        // The content names no extension, yet the message must name the real file, so that its
        // author can find it.
        Read(R"({"type": "AudioSource", "clip": "Sounds/broken"})");
        FAIL() << "broken clip accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
