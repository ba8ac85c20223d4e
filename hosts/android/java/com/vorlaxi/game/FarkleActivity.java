package com.vorlaxi.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.widget.Toast;

import java.io.File;
import java.io.IOException;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The Android host of libfarkle.so. The game runs on the GLSurfaceView's render thread, which starts
// it and draws its frames; every other native may be called from any thread (the library runs the
// calls that change the game on its own thread at the start of the next frame, in order), so input
// and lifecycle calls are made straight from the UI thread. The library calls the static methods
// below on the render thread, so whatever touches the UI moves to the UI thread.
//
// The assets are read from the APK (assets/, stored uncompressed so that sounds open as file
// descriptors). AdMob and Unity Ads are reached through AdNetworks, which a build with their SDKs
// fills; AppLovin and StartApp are not part of this build: their two methods answer false, and the
// game moves on to the next network.
public class FarkleActivity extends Activity {
    static {
        System.loadLibrary("farkle");
    }

    private static volatile FarkleActivity current;
    private static volatile PackageAssets assets;
    private static volatile GameSound sound;
    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        if (assets == null) assets = new PackageAssets(getApplicationContext().getAssets());
        if (sound == null) sound = new GameSound(getApplicationContext().getAssets());
        final String store = new File(getFilesDir(), "farkle-store.json").getPath();
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(new GLSurfaceView.Renderer() {
            private long last;
            private boolean newSurface;

            // A new GL context (the first, or one made again after the old one was lost): the size
            // comes with onSurfaceChanged, which always follows.
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                newSurface = true;
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                if (newSurface) {
                    newSurface = false;
                    last = System.nanoTime();
                    nativeStart(store, "", width, height);  // "": the assets come through readAsset
                } else {
                    nativeSurfaceChanged(width, height);
                }
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                long now = System.nanoTime();
                nativeDrawFrame((now - last) / 1e9f);
                last = now;
            }
        });
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        nativePause();
        // The render thread stops drawing below: it hears the pause first.
        view.queueEvent(FarkleActivity::nativeRunPending);
        view.onPause();
        sound.pause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        nativeResume();
        sound.resume();
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        for (int i = 0; i < event.getPointerCount(); ++i) {
            // Down and up concern one pointer; a move reports them all.
            boolean mine = action == MotionEvent.ACTION_MOVE || i == event.getActionIndex();
            if (!mine) continue;
            final int id = event.getPointerId(i);
            final float x = event.getX(i), y = event.getY(i);
            switch (action) {
                case MotionEvent.ACTION_DOWN:
                case MotionEvent.ACTION_POINTER_DOWN:
                    nativeTouchBegan(id, x, y);
                    break;
                case MotionEvent.ACTION_MOVE:
                    nativeTouchMoved(id, x, y);
                    break;
                case MotionEvent.ACTION_UP:
                case MotionEvent.ACTION_POINTER_UP:
                case MotionEvent.ACTION_CANCEL:
                    nativeTouchEnded(id, x, y);
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyUp(keyCode, event);
        nativeBackKey();
        return true;
    }

    // ---- called by the library, on the render thread ----------------------------------------------

    public static boolean isConnected() {
        ConnectivityManager manager = (ConnectivityManager) current.getSystemService(Context.CONNECTIVITY_SERVICE);
        Network network = manager == null ? null : manager.getActiveNetwork();
        if (network == null) return false;
        NetworkCapabilities abilities = manager.getNetworkCapabilities(network);
        return abilities != null && abilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
    }

    public static void showNetworkErrorMessage() {
        final FarkleActivity activity = current;
        activity.runOnUiThread(() -> Toast.makeText(activity, "No internet connection. Please connect and try again.",
                                                    Toast.LENGTH_LONG).show());
    }

    public static void showExitPop() {
        final FarkleActivity activity = current;
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("Exit")
                .setMessage("Do you want to quit the game?")
                .setPositiveButton("Yes", (dialog, which) -> activity.finish())
                .setNegativeButton("No", null)
                .show());
    }

    public static boolean showApplovinRewardAd() {
        return false;  // no AppLovin SDK in this build
    }

    public static boolean showStartAppRewardAd() {
        return false;  // no StartApp SDK in this build
    }

    public static void openLink(String url) {
        final FarkleActivity activity = current;
        activity.runOnUiThread(() -> activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url))));
    }

    public static void showAlert(String title, String message) {
        final FarkleActivity activity = current;
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title).setMessage(message).setPositiveButton("OK", null).show());
    }

    // Sound.
    public static void playEffect(String asset, float volume) {
        sound.playEffect(asset, volume);
    }

    public static void stopAllEffects() {
        sound.stopAllEffects();
    }

    public static void playMusic(String asset, boolean loop, float volume) {
        sound.playMusic(asset, loop, volume);
    }

    public static void stopMusic() {
        sound.stopMusic();
    }

    public static void setMusicVolume(float volume) {
        sound.setMusicVolume(volume);
    }

    // The asset pack.
    public static boolean assetExists(String name) {
        return assets.exists(name);
    }

    public static byte[] readAsset(String name) throws IOException {
        return assets.read(name);
    }

    // The ad plug-in.
    public static void adMobInitialise() {
        AdNetworks.adMob().initialise();
    }

    public static void unityInitialise() {
        AdNetworks.unity().initialise();
    }

    public static void adMobSetListener() {
        AdNetworks.adMob().listen();
    }

    public static void unitySetListener() {
        AdNetworks.unity().listen();
    }

    public static void adMobPreload(String placement) {
        AdNetworks.adMob().preload(placement);
    }

    public static boolean adMobIsAvailable(String placement) {
        return AdNetworks.adMob().isAvailable(placement);
    }

    public static void adMobShow(String placement) {
        AdNetworks.adMob().show(placement);
    }

    public static boolean unityIsReady(String placement) {
        return AdNetworks.unity().isAvailable(placement);
    }

    public static void unityShow(String placement) {
        AdNetworks.unity().show(placement);
    }

    // ---- the library ---------------------------------------------------------------------------------

    public static native void rewardAdSuccessCallback();
    public static native void rewardAdFailedCallback();
    public static native void volumeOff();
    public static native void volumeOn();
    public static native void saveShareCallback();
    public static native String initScaleVal();
    public static native String initStartApp();

    public static native void adMobRewardCallback(String placement);
    public static native void adMobWillDismissCallback(String placement);
    public static native void adMobDidDismissCallback(String placement);
    public static native void unityReadyCallback(String placement);
    public static native void unityFinishCallback(String placement, int state);

    static native void nativeStart(String storePath, String assetRoot, int width, int height);
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeDrawFrame(float seconds);
    static native void nativeRunPending();
    static native void nativeTouchBegan(int id, float x, float y);
    static native void nativeTouchMoved(int id, float x, float y);
    static native void nativeTouchEnded(int id, float x, float y);
    static native void nativeBackKey();
    static native void nativePause();
    static native void nativeResume();
}
