// Stands in for the Android framework's activity class, which the host's activity extends.
package android.app;

public class Activity {}
