// Java half of the Android host binding: a proxy handler whose calls go to native code.
package engine.services;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

public final class NativeInvocationHandler implements InvocationHandler {
    private final long inbox;

    public NativeInvocationHandler(long inbox) {
        this.inbox = inbox;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getName().equals("sendToVelm") && args != null && args.length == 1 && args[0] instanceof String) {
            post(inbox, (String) args[0]);
        }
        return null;
    }

    private static native void post(long inbox, String message);
}
