// Java half of the Android host binding: a proxy handler whose calls go to native code.
package engine.services;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;

public final class NativeInvocationHandler implements InvocationHandler {
    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Exception {
        if (method.getDeclaringClass() == Object.class) {
            return method.invoke(this, args); // equals, hashCode and toString of the proxy
        }
        if (method.getName().equals("sendToVelm") && args != null && args.length == 1 && args[0] instanceof String) {
            post(((String) args[0]).getBytes(StandardCharsets.UTF_8));
        }
        return null;
    }

    // The text as UTF-8: JNI's own string functions would hand over a modified UTF-8.
    private static native void post(byte[] utf8);
}
