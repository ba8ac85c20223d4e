package com.vorlaxi.game;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

// The game's sound: effects through a SoundPool, each loaded once from the APK's assets when it is
// first played (and played as soon as it is loaded), music through one MediaPlayer. The library
// calls in on the game's thread; every MediaPlayer call moves to one sound thread of its own, as
// MediaPlayer wants a single thread, and the activity's pause and resume go there too.
final class GameSound {
    private static final String TAG = "farkle";
    private static final int MAX_STREAMS = 8;

    private final AssetManager assets;
    private final SoundPool pool;
    private final ExecutorService musicThread = Executors.newSingleThreadExecutor();
    // Effect name -> sound id; guarded by itself.
    private final Map<String, Integer> loaded = new HashMap<>();
    // Sound id -> the volume of the play that asked for it before it was loaded; guarded by loaded.
    private final Map<Integer, Float> waiting = new HashMap<>();
    // The streams of the latest plays, at most MAX_STREAMS (the pool drops older ones itself);
    // guarded by loaded.
    private final ArrayDeque<Integer> streams = new ArrayDeque<>();

    // Touched on the music thread only.
    private MediaPlayer music;
    private float musicVolume = 1;
    private boolean musicPausedByActivity;
    private boolean musicToResume;

    GameSound(AssetManager assets) {
        this.assets = assets;
        AudioAttributes game = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(game).build();
        pool.setOnLoadCompleteListener((soundPool, id, status) -> {
            synchronized (loaded) {
                Float volume = waiting.remove(id);
                if (status == 0 && volume != null) play(id, volume);
            }
        });
    }

    void playEffect(String asset, float volume) {
        synchronized (loaded) {
            Integer id = loaded.get(asset);
            if (id == null) {
                id = load(asset);
                loaded.put(asset, id);
                if (id != 0) waiting.put(id, volume);
                return;
            }
            if (id == 0 || waiting.containsKey(id)) return;  // unreadable, or still loading
            play(id, volume);
        }
    }

    // Holding `loaded`.
    private void play(int id, float volume) {
        int stream = pool.play(id, volume, volume, 1, 0, 1);
        if (stream == 0) return;  // every stream busy: skipped
        streams.addLast(stream);
        if (streams.size() > MAX_STREAMS) streams.removeFirst();
    }

    // 0 when the asset cannot be opened (logged once: the id stays 0).
    private int load(String asset) {
        try (AssetFileDescriptor file = assets.openFd(asset)) {
            return pool.load(file, 1);
        } catch (IOException e) {
            Log.w(TAG, "sound: cannot open " + asset + " (stored compressed in the APK?): " + e);
            return 0;
        }
    }

    void stopAllEffects() {
        synchronized (loaded) {
            for (int stream : streams) pool.stop(stream);
            streams.clear();
        }
    }

    void playMusic(String asset, boolean loop, float volume) {
        musicThread.execute(() -> {
            releaseMusic();
            MediaPlayer player = new MediaPlayer();
            try (AssetFileDescriptor file = assets.openFd(asset)) {
                player.setDataSource(file.getFileDescriptor(), file.getStartOffset(), file.getLength());
                player.setLooping(loop);
                player.prepare();
                musicVolume = volume;
                player.setVolume(volume, volume);
                if (musicPausedByActivity) {
                    musicToResume = true;  // it starts when the activity comes back
                } else {
                    player.start();
                }
                music = player;
            } catch (IOException | RuntimeException e) {
                Log.w(TAG, "sound: cannot play " + asset + ": " + e);
                player.release();
            }
        });
    }

    void stopMusic() {
        musicThread.execute(this::releaseMusic);
    }

    void setMusicVolume(float volume) {
        musicThread.execute(() -> {
            musicVolume = volume;
            if (music != null) music.setVolume(volume, volume);
        });
    }

    // The activity left the screen or came back: nothing sounds in the background.
    void pause() {
        pool.autoPause();
        musicThread.execute(() -> {
            musicPausedByActivity = true;
            musicToResume = music != null && music.isPlaying();
            if (musicToResume) music.pause();
        });
    }

    void resume() {
        pool.autoResume();
        musicThread.execute(() -> {
            musicPausedByActivity = false;
            if (music != null && musicToResume) {
                music.setVolume(musicVolume, musicVolume);
                music.start();
            }
            musicToResume = false;
        });
    }

    private void releaseMusic() {
        if (music == null) return;
        music.release();
        music = null;
    }
}
