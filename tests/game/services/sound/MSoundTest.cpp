// MSound on the silent device: clips found by their record names, the player's sound switch
// (nothing started while off, both sources muted at once, started music heard again when back on),
// the button click on every UI click, and what a missing entry, clip or record does.
#include "game/services/sound/MSound.h"

#include "game/services/ServicesFixture.h"

namespace wf::test {
namespace {

// Builds a mono clip of 80 equal samples, which at 8000 per second lasts 10 ms. The tests look
// only at names, volumes and flags, so the content is unimportant.
AudioClip Tone(const std::string& name) {
    AudioClip clip;
    clip.Name = name;
    clip.SampleRate = 8000;
    clip.Channels = 1;
    clip.Samples.assign(80, 1000);
    return clip;
}

class MSoundTest : public ServicesFixture {
protected:
    // Sets up one case of each kind: UIButtonClick and DefaultMusic lead to clips in the library,
    // PlaceHolder1 and PlaceHolder2 have entries for which no clip is found, and PlaceHolder3 has
    // no entry at all. The clip other_tune is in the library without a record, for the test that
    // passes an entry directly.
    MSoundSettings Settings() {
        auto clips = std::make_shared<AudioClipLibrary>();
        clips->Add(Tone("click_file"));
        clips->Add(Tone("tune_file"));
        clips->Add(Tone("other_tune"));
        SoundsConfig record;
        record.Sounds[SoundTypes::UIButtonClick] = {"click_file", 0.8f};
        record.Sounds[SoundTypes::PlaceHolder1] = {"", 1.0f};
        record.Sounds[SoundTypes::PlaceHolder2] = {"not_in_the_library", 1.0f};
        record.Music[MusicTypes::DefaultMusic] = {"tune_file", 0.5f};
        MSoundSettings settings;
        settings.SoundsConfig = record;
        settings.Clips = clips;
        return settings;
    }
    // StartData goes first so that MData and the UI manager are registered before MSound starts.
    // The check is an EXPECT because GoogleTest's ASSERT macros need a function returning void.
    MSound& StartSound() {
        StartData();
        MSound& sound = AddManager<MSound>(Settings());
        EXPECT_EQ(Managers::Resolve<MSound>(), &sound);
        return sound;
    }
    // Clip names in the order the device was asked for them, with sounds and music in the same
    // list.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const AudioPlay& p : audio.Plays()) {
            names.push_back(p.Clip);
        }
        return names;
    }
};

TEST_F(MSoundTest, SoundsAreFoundByTheirRecordNamesAndPlayedAtTheirVolume) {
    MSound& sound = StartSound();
    sound.PlaySound(SoundTypes::UIButtonClick);
    sound.PlayMusic(MusicTypes::DefaultMusic);
    // Guards the indexing below; the list must hold one entry for the sound and one for the music,
    // in call order.
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].Clip, "click_file");
    EXPECT_FLOAT_EQ(audio.Plays()[0].Volume, 0.8f);
    EXPECT_TRUE(audio.Plays()[0].OneShot);
    EXPECT_EQ(audio.Plays()[1].Clip, "tune_file");
    EXPECT_FLOAT_EQ(audio.Plays()[1].Volume, 0.5f);
    EXPECT_TRUE(audio.Plays()[1].Loop);
    EXPECT_TRUE(sound.MusicSource()->IsPlaying());
}

TEST_F(MSoundTest, EveryUiButtonClickPlaysTheClick) {
    StartSound();
    // Nothing here calls PlaySound: the click reaches MSound through the UI manager's signal
    // alone.
    ClickAButton();
    ClickAButton();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"click_file", "click_file"}));
}

TEST_F(MSoundTest, WithSoundSwitchedOffNothingIsPlayedAndBothSourcesAreMuted) {
    MSound& sound = StartSound();
    sound.PlayMusic(MusicTypes::DefaultMusic);
    // Forgets the start of the music, so that the empty lists below speak only of requests made
    // after the switch went off.
    audio.ClearPlays();
    mData->SoundEnabled.SetValue(false);
    EXPECT_TRUE(sound.MusicSource()->Muted());
    EXPECT_TRUE(sound.SoundSource()->Muted());
    EXPECT_TRUE(sound.MusicSource()->IsPlaying()); // muted, not stopped
    ClickAButton();
    sound.PlaySound(SoundTypes::UIButtonClick);
    sound.PlayMusic(MusicTypes::DefaultMusic); // music is off too: not started again
    EXPECT_TRUE(audio.Plays().empty());

    mData->SoundEnabled.SetValue(true);
    EXPECT_FALSE(sound.MusicSource()->Muted());
    EXPECT_FALSE(sound.SoundSource()->Muted());
    EXPECT_TRUE(sound.MusicSource()->IsPlaying());
    EXPECT_TRUE(audio.Plays().empty()); // heard again where it had got to, not restarted
}

TEST_F(MSoundTest, AStoredSwitchOffHoldsFromTheFirstFrame) {
    // Stored before StartSound, because the value has to be there when MData loads.
    store.SetInt("SoundEnabled", 0);
    MSound& sound = StartSound();
    // Both flags follow the one stored switch, so music is off as well.
    EXPECT_FALSE(sound.SoundEnabled.Value());
    EXPECT_FALSE(sound.MusicEnabled.Value());
    ClickAButton();
    EXPECT_TRUE(audio.Plays().empty());
}

TEST_F(MSoundTest, MusicIsRestartedFromTheBeginningAndSwitchedOnlyForAnotherClip) {
    MSound& sound = StartSound();
    sound.PlayMusic(MusicTypes::DefaultMusic);
    // Kept so that the later comparison is of the clip object itself: asking for the same music
    // again must reuse it, not merely find one with an equal name.
    const std::shared_ptr<const AudioClip> first = sound.MusicSource()->Clip();
    sound.PauseMusic();
    EXPECT_FALSE(sound.MusicSource()->IsPlaying());
    sound.ResumeMusic();
    EXPECT_TRUE(sound.MusicSource()->IsPlaying());
    sound.PlayMusic(MusicTypes::DefaultMusic);
    EXPECT_EQ(sound.MusicSource()->Clip(), first);
    // This call takes an entry instead of a music type, so the clip and its volume need no record.
    sound.PlayMusic({"other_tune", 0.25f});
    EXPECT_EQ(sound.MusicSource()->Clip()->Name, "other_tune");
    EXPECT_FLOAT_EQ(sound.MusicSource()->Volume(), 0.25f);
    // Two starts of the same tune and one of the other make three plays. ResumeMusic adds none,
    // since it continues the paused source rather than starting it again.
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"tune_file", "tune_file", "other_tune"}));
}

TEST_F(MSoundTest, AMissingEntryOrClipOnlyLogsAndSkipsThatRequest) {
    struct Case {
        SoundTypes Type;
        const char* Error;
    };
    MSound& sound = StartSound();
    for (const Case& c : {Case{SoundTypes::PlaceHolder3, "[SoundManager]: PlaceHolder3 sound is missing"},
                          Case{SoundTypes::PlaceHolder1, "[SoundManager]: sound audio clip is missing"},
                          Case{SoundTypes::PlaceHolder2, "[SoundManager]: sound audio clip is missing"}}) {
        // Two of the cases expect the same text, so without this the first one's message would
        // satisfy the second.
        log.Clear();
        sound.PlaySound(c.Type);
        EXPECT_TRUE(log.Contains(c.Error)) << EnumName(c.Type);
    }
    log.Clear();
    sound.PlayMusic({"", 1.0f});
    EXPECT_TRUE(log.Contains("[SoundManager]: music audio clip is missing"));
    // Four failed requests so far, and not one of them reached the device.
    EXPECT_TRUE(audio.Plays().empty());
    sound.PlaySound(SoundTypes::UIButtonClick); // still plays what is there
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"click_file"}));
}

TEST_F(MSoundTest, WithoutItsRecordTheManagerDoesNotRegister) {
    StartData();
    MSoundSettings settings; // a library but no record
    // Borrows the complete library, so the record is the only thing lacking and must be the reason
    // for the failure.
    settings.Clips = Settings().Clips;
    AddManager<MSound>(std::move(settings));
    // AddManager gives up after 30 frames without an error of its own, so the absence has to be
    // checked here.
    EXPECT_EQ(Managers::Resolve<MSound>(), nullptr);
    EXPECT_TRUE(log.Contains("[SoundManager]: SoundConfig is not stated"));
    EXPECT_TRUE(log.Contains("[SoundManager]: Couldn't initialize due to errors"));
}

} // namespace
} // namespace wf::test
