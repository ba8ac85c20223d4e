package com.vorlaxi.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;
import static org.robolectric.Shadows.shadowOf;

import android.app.AlertDialog;
import android.content.Context;
import android.content.DialogInterface;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;
import android.opengl.GLSurfaceView;
import android.os.Looper;
import android.view.KeyEvent;
import android.view.ViewGroup;

import java.lang.reflect.Field;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.robolectric.Robolectric;
import org.robolectric.RobolectricTestRunner;
import org.robolectric.android.controller.ActivityController;
import org.robolectric.annotation.Config;
import org.robolectric.shadows.ShadowAlertDialog;
import org.robolectric.shadows.ShadowNetworkCapabilities;
import org.robolectric.shadows.ShadowToast;

// The activity under Robolectric with the real libfarkle.so: created, given its surface (the test
// thread stands in for the render thread, which Robolectric does not run), paused and resumed, the
// back key on the home screen, the exit dialog, a toast, an alert and the connectivity check. The
// assets are not in this test's package: the game draws placeholders.
@RunWith(RobolectricTestRunner.class)
@Config(sdk = 34, manifest = Config.NONE)
public class FarkleActivityTest {
    @Test
    public void runsTheGameAndAnswersTheLibrary() throws Exception {
        ActivityController<FarkleActivity> controller = Robolectric.buildActivity(FarkleActivity.class).setup();
        FarkleActivity activity = controller.get();
        Object content = ((ViewGroup) activity.findViewById(android.R.id.content)).getChildAt(0);
        assertTrue("the content is the GL view", content instanceof GLSurfaceView);
        GLSurfaceView.Renderer renderer = rendererOf((GLSurfaceView) content);

        // The surface: the first size starts the game; frames of 0.1 s each (the renderer measures
        // real time) take it past the splash to the home screen.
        renderer.onSurfaceCreated(null, null);
        renderer.onSurfaceChanged(null, 1136, 640);
        drawFor(renderer, 40);
        controller.pause().resume();
        drawFor(renderer, 2);

        // The back key on the home screen: the library asks for the exit dialog, which ends the app.
        assertTrue(activity.onKeyUp(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK)));
        renderer.onDrawFrame(null);
        AlertDialog exit = ShadowAlertDialog.getLatestAlertDialog();
        assertNotNull("the back key on the home screen opens the exit dialog", exit);
        assertEquals("Exit", shadowOf(exit).getTitle().toString());
        assertFalse(activity.isFinishing());
        exit.getButton(DialogInterface.BUTTON_POSITIVE).performClick();
        shadowOf(Looper.getMainLooper()).idle();
        assertTrue("yes ends the app", activity.isFinishing());

        FarkleActivity.showNetworkErrorMessage();
        assertEquals("No internet connection. Please connect and try again.", ShadowToast.getTextOfLatestToast());
        FarkleActivity.showAlert("No Ads To Display", "Please Try After Sometime");
        assertEquals("No Ads To Display", shadowOf(ShadowAlertDialog.getLatestAlertDialog()).getTitle().toString());

        ConnectivityManager manager = (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkCapabilities online = ShadowNetworkCapabilities.newInstance();
        shadowOf(online).addCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
        shadowOf(manager).setNetworkCapabilities(manager.getActiveNetwork(), online);
        assertTrue("a network with internet: connected", FarkleActivity.isConnected());
        shadowOf(manager).setNetworkCapabilities(manager.getActiveNetwork(), ShadowNetworkCapabilities.newInstance());
        assertFalse("a network without internet: not connected", FarkleActivity.isConnected());
        shadowOf(manager).setDefaultNetworkActive(false);
        shadowOf(manager).setActiveNetworkInfo(null);
        assertFalse("no network: not connected", FarkleActivity.isConnected());

        assertFalse("no AdMob SDK: never available", FarkleActivity.adMobIsAvailable("rewarded"));
        assertFalse("no Unity Ads SDK: never ready", FarkleActivity.unityIsReady("rewardedVideo"));
        assertFalse("no AppLovin SDK", FarkleActivity.showApplovinRewardAd());
    }

    private static GLSurfaceView.Renderer rendererOf(GLSurfaceView view) throws Exception {
        Field field = GLSurfaceView.class.getDeclaredField("mRenderer");
        field.setAccessible(true);
        return (GLSurfaceView.Renderer) field.get(view);
    }

    private static void drawFor(GLSurfaceView.Renderer renderer, int frames) throws InterruptedException {
        for (int i = 0; i < frames; ++i) {
            Thread.sleep(100);
            renderer.onDrawFrame(null);
        }
    }
}
