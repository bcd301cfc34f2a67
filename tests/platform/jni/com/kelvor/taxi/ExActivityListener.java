// The host's listener interface: the host calls sendToVelm with each reply.
package com.kelvor.taxi;

public interface ExActivityListener {
    void sendToVelm(String message);
}
