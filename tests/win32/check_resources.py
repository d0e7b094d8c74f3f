#!/usr/bin/python3
"""The resources and the make-up of Vorn.exe, read with pefile.

usage: check_resources.py VORN_EXE WINDOW_ICON_ICO"""
import struct
import sys
import unittest

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
LANGUAGE_NEUTRAL, LANGUAGE_US_ENGLISH = 0x0000, 0x0409
exe_path = ico_path = None


def resources(pe):
    """{type: {id: {language: bytes}}} of every resource."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                found.setdefault(kind.id, {}).setdefault(name.id, {})[language.id] = pe.get_data(
                    entry.OffsetToData, entry.Size)
    return found


def version_blocks(data, at=0, end=None):
    """The blocks of a version record, in order: (key, value type, value bytes, children)."""
    end = len(data) if end is None else end
    blocks = []
    while at < end:
        length, value_length, value_type = struct.unpack_from('<HHH', data, at)
        key_end = data.index(b'\0\0', at + 6)
        while (key_end - at) % 2:  # the key is UTF-16: its terminator starts on an even byte
            key_end = data.index(b'\0\0', key_end + 1)
        key = data[at + 6:key_end].decode('utf-16-le')
        value_at = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if value_type == 1 else value_length
        value = data[value_at:value_at + value_bytes]
        children_at = (value_at + value_bytes + 3) & ~3
        children = version_blocks(data, children_at, at + length) if children_at < at + length else []
        blocks.append((key, value_type, value, children))
        at = (at + length + 3) & ~3
    return blocks


def icon_images(ico):
    """(width, height, colour count, bytes) of every image of an .ico file."""
    _, kind, count = struct.unpack_from('<HHH', ico, 0)
    assert kind == 1, 'not an icon file'
    images = []
    for index in range(count):
        width, height, colours, _, _, _, size, start = struct.unpack_from('<BBBBHHII', ico, 6 + 16 * index)
        images.append((width, height, colours, ico[start:start + size]))
    return images


class VornExe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(exe_path)
        cls.resources = resources(cls.pe)
        with open(ico_path, "rb") as ico:
            cls.ico = ico.read()

    def test_only_the_icon_and_the_version_record(self):
        self.assertEqual(sorted(self.resources), [RT_ICON, RT_GROUP_ICON, RT_VERSION])

    def test_runs_on_its_own_as_a_windows_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE['IMAGE_FILE_MACHINE_AMD64'])
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE['IMAGE_SUBSYSTEM_WINDOWS_GUI'])
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        for runtime in ('libstdc++-6.dll', 'libgcc_s_seh-1.dll', 'libwinpthread-1.dll'):
            with self.subTest(runtime=runtime):
                self.assertNotIn(runtime, imported)

    def test_icon_group_1_lists_icons_30001_and_30002(self):
        self.assertEqual(list(self.resources[RT_GROUP_ICON]), [1])
        self.assertEqual(list(self.resources[RT_GROUP_ICON][1]), [LANGUAGE_NEUTRAL])
        group = self.resources[RT_GROUP_ICON][1][LANGUAGE_NEUTRAL]
        self.assertEqual(struct.unpack_from('<HHH', group, 0), (0, 1, 2))
        self.assertEqual(len(group), 6 + 2 * 14)
        expected = [(32, 32, 16, 0, 1, 4, 744, 30001), (16, 16, 16, 0, 1, 4, 296, 30002)]
        for index, entry in enumerate(expected):
            with self.subTest(entry=index):
                self.assertEqual(struct.unpack_from('<BBBBHHIH', group, 6 + 14 * index), entry)

    def test_icons_hold_the_window_icons_images_byte_for_byte(self):
        self.assertEqual(sorted(self.resources[RT_ICON]), [30001, 30002])
        for icon_id, (width, height, colours, image) in zip((30001, 30002), icon_images(self.ico)):
            with self.subTest(icon=icon_id):
                self.assertEqual((width, height, colours), (32, 32, 16) if icon_id == 30001 else (16, 16, 16))
                self.assertEqual(list(self.resources[RT_ICON][icon_id]), [LANGUAGE_NEUTRAL])
                self.assertEqual(self.resources[RT_ICON][icon_id][LANGUAGE_NEUTRAL], image)

    def version_record(self):
        self.assertEqual(list(self.resources[RT_VERSION]), [1])
        self.assertEqual(list(self.resources[RT_VERSION][1]), [LANGUAGE_US_ENGLISH])
        return self.resources[RT_VERSION][1][LANGUAGE_US_ENGLISH]

    def test_version_record_fixed_part(self):
        [(key, _, fixed, _)] = version_blocks(self.version_record())
        self.assertEqual(key, 'VS_VERSION_INFO')
        fields = ('signature', 'structure version', 'file version high', 'file version low',
                  'product version high', 'product version low', 'flag mask', 'flags', 'operating system',
                  'file type', 'file subtype', 'file date high', 'file date low')
        expected = (0xFEEF04BD, 0x00010000, 0x00010000, 0, 0x00010000, 0, 0, 0, 0x00000004, 0x00000001, 0, 0, 0)
        for field, value, wanted in zip(fields, struct.unpack('<13I', fixed), expected):
            with self.subTest(field=field):
                self.assertEqual(value, wanted)

    def test_version_record_strings_in_order_and_translation(self):
        record = self.version_record()
        print('version record: %d bytes' % len(record))
        [(_, _, _, children)] = version_blocks(record)
        self.assertEqual([child[0] for child in children], ['StringFileInfo', 'VarFileInfo'])
        [(table, _, _, strings)] = children[0][3]
        self.assertEqual(table, '040904B0')
        expected = [('CompanyName', 'none'), ('ProductName', 'Vorn'), ('FileVersion', '1.00'),
                    ('ProductVersion', '1.00'), ('InternalName', 'Vorn'), ('OriginalFilename', 'Vorn.exe')]
        shown = [(key, value.decode('utf-16-le').rstrip('\0')) for key, value_type, value, _ in strings]
        self.assertEqual(shown, expected)
        for key, value_type, _, _ in strings:
            with self.subTest(string=key):
                self.assertEqual(value_type, 1, 'text')
        [(name, _, translation, _)] = children[1][3]
        self.assertEqual(name, 'Translation')
        self.assertEqual(struct.unpack('<HH', translation), (0x0409, 1200))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    exe_path, ico_path = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
