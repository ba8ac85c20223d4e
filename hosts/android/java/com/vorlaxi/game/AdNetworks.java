package com.vorlaxi.game;

// The rewarded-video networks the library reaches through the host class: AdMob and Unity Ads. A
// build that links a network's SDK installs an adapter for it (setAdMob, setUnity) before the game
// starts; the adapter reports each outcome to the library through the host class's natives
// (adMobRewardCallback, adMobWillDismissCallback, adMobDidDismissCallback, unityReadyCallback,
// unityFinishCallback), from whichever thread its SDK uses: the library runs them on the game's
// thread. Without an SDK a network is never available, so the game moves on to the next one.
public final class AdNetworks {
    // One network's SDK, as the library uses it. The library calls these on the game's thread.
    public interface Network {
        void initialise();

        // From now on the adapter reports the SDK's outcomes to the library.
        void listen();

        void preload(String placement);

        boolean isAvailable(String placement);

        void show(String placement);
    }

    // The finish states unityFinishCallback takes.
    public static final int UNITY_COMPLETED = 0, UNITY_SKIPPED = 1, UNITY_ERROR = 2;

    static final Network NOT_LINKED = new Network() {
        @Override
        public void initialise() {}

        @Override
        public void listen() {}

        @Override
        public void preload(String placement) {}

        @Override
        public boolean isAvailable(String placement) {
            return false;
        }

        @Override
        public void show(String placement) {}
    };

    private static volatile Network adMob = NOT_LINKED;
    private static volatile Network unity = NOT_LINKED;

    private AdNetworks() {}

    public static void setAdMob(Network network) {
        adMob = network == null ? NOT_LINKED : network;
    }

    public static void setUnity(Network network) {
        unity = network == null ? NOT_LINKED : network;
    }

    public static Network adMob() {
        return adMob;
    }

    public static Network unity() {
        return unity;
    }
}
