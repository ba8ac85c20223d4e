// The music and sound switches: what the home screen's sound button, the table's pause panel and
// launch turn on and off. Each saves its state and sets a volume; playback is never stopped.
#pragma once

struct SoundSwitches {
    // Music switch: non-zero = on. Saves "isMusicOn"; music volume 0.6 on, 0 off (never stopped).
    static void setMusicStatus(float on);
    // Sound switch: non-zero = on. Saves "isSoundOn"; effect volume 0.5 on, 0.001 off.
    static void setSoundStatus(float on);
};
