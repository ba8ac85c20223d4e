package com.vorlaxi.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.widget.Toast;

import java.io.File;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The Android host of libfarkle.so. The game runs on the GLSurfaceView's render thread: every call
// into the library is made there (input through queueEvent), and the library calls the static
// methods below on that thread, so whatever touches the UI moves to the UI thread.
//
// The assets are expected unpacked in the app's files folder ("assets"), as the engine reads files
// by path. The AppLovin and StartApp SDKs are not part of this build: their two methods answer false,
// and the game moves on to the next network.
public class FarkleActivity extends Activity {
    static {
        System.loadLibrary("farkle");
    }

    private static FarkleActivity current;
    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        final String store = new File(getFilesDir(), "farkle-store.json").getPath();
        final String assets = new File(getFilesDir(), "assets").getPath();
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
                    nativeStart(store, assets, width, height);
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
        view.queueEvent(FarkleActivity::nativePause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(FarkleActivity::nativeResume);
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
                    view.queueEvent(() -> nativeTouchBegan(id, x, y));
                    break;
                case MotionEvent.ACTION_MOVE:
                    view.queueEvent(() -> nativeTouchMoved(id, x, y));
                    break;
                case MotionEvent.ACTION_UP:
                case MotionEvent.ACTION_POINTER_UP:
                case MotionEvent.ACTION_CANCEL:
                    view.queueEvent(() -> nativeTouchEnded(id, x, y));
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
        view.queueEvent(FarkleActivity::nativeBackKey);
        return true;
    }

    // ---- called by the library, on the render thread ----------------------------------------------

    public static boolean isConnected() {
        ConnectivityManager manager = (ConnectivityManager) current.getSystemService(Context.CONNECTIVITY_SERVICE);
        if (manager == null || manager.getActiveNetwork() == null) return false;
        NetworkCapabilities abilities = manager.getNetworkCapabilities(manager.getActiveNetwork());
        return abilities != null && abilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
    }

    public static void showNetworkErrorMessage() {
        current.runOnUiThread(() -> Toast.makeText(current, "No internet connection. Please connect and try again.",
                                                   Toast.LENGTH_LONG).show());
    }

    public static void showExitPop() {
        current.runOnUiThread(() -> new AlertDialog.Builder(current)
                .setTitle("Exit")
                .setMessage("Do you want to quit the game?")
                .setPositiveButton("Yes", (dialog, which) -> current.finish())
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
        current.runOnUiThread(() -> current.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url))));
    }

    public static void showAlert(String title, String message) {
        current.runOnUiThread(() -> new AlertDialog.Builder(current)
                .setTitle(title).setMessage(message).setPositiveButton("OK", null).show());
    }

    // ---- the library ---------------------------------------------------------------------------------

    public static native void rewardAdSuccessCallback();
    public static native void rewardAdFailedCallback();
    public static native void volumeOff();
    public static native void volumeOn();
    public static native void saveShareCallback();
    public static native String initScaleVal();
    public static native String initStartApp();

    static native void nativeStart(String storePath, String assetRoot, int width, int height);
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeDrawFrame(float seconds);
    static native void nativeTouchBegan(int id, float x, float y);
    static native void nativeTouchMoved(int id, float x, float y);
    static native void nativeTouchEnded(int id, float x, float y);
    static native void nativeBackKey();
    static native void nativePause();
    static native void nativeResume();
}
