package com.vorlaxi.game;

import android.content.res.AssetManager;

import java.io.ByteArrayOutputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;

// The asset pack inside the APK (the assets/ folder of the app project), as the library reads it:
// whether a name is there, and its bytes. AssetManager may be used from any thread.
final class PackageAssets {
    private final AssetManager assets;

    PackageAssets(AssetManager assets) {
        this.assets = assets;
    }

    boolean exists(String name) {
        try {
            assets.open(name).close();
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    // Null when there is no such asset; an asset that cannot be read throws, and the library logs it.
    byte[] read(String name) throws IOException {
        try (InputStream in = assets.open(name)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream(Math.max(in.available(), 4096));
            byte[] chunk = new byte[16384];
            for (int n; (n = in.read(chunk)) > 0; ) out.write(chunk, 0, n);
            return out.toByteArray();
        } catch (FileNotFoundException e) {
            return null;
        }
    }
}
