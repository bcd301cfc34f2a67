// Stands in for the Android host's activity: keeps every message the game sends and replies to the
// game's listener from a thread of its own, as the host's advert callbacks do.
package host;

import android.app.Activity;
import com.kelvor.taxi.ExActivityListener;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

public final class HostActivity extends Activity {
    private ExActivityListener listener;
    private final List<String> received = new ArrayList<>();

    public synchronized void setListener(ExActivityListener listener) {
        this.listener = listener;
    }

    public synchronized void receiveVelmMessage(String message) {
        received.add(message);
    }

    // The messages received so far, each as UTF-8; forgets them.
    public synchronized byte[][] takeReceived() {
        byte[][] out = new byte[received.size()][];
        for (int i = 0; i < out.length; ++i) {
            out[i] = received.get(i).getBytes(StandardCharsets.UTF_8);
        }
        received.clear();
        return out;
    }

    // Hands each reply (UTF-8) to the listener in order from a new thread, and waits for it.
    public void replyFromAnotherThread(byte[][] replies) throws InterruptedException {
        final ExActivityListener target;
        synchronized (this) {
            target = listener;
        }
        Thread thread = new Thread(() -> {
            for (byte[] reply : replies) {
                target.sendToVelm(new String(reply, StandardCharsets.UTF_8));
            }
        });
        thread.start();
        thread.join();
    }
}
