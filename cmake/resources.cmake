# The resources built into the program: name=file, the files under resources/.
# The shuffling script, the help text, the licence text, the icon and the
# menu picture.
set(KV_RESOURCES
    "Str1=resources/Str1.vbs"
    "Str2=resources/Str2.txt"
    "Str3=resources/Str3.txt"
    "ICON0=resources/icon0.bmp"
    "BITMAP0=resources/bitmap0.bmp")
