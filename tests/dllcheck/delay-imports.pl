#!/usr/bin/perl
# Lists the delay-loaded DLLs of a 32-bit PE image, one "NAME COUNT" line
# each (COUNT: functions bound through it). The MinGW linker leaves the
# delay-import entry of the data directory empty, so when it is, the
# descriptors are found by their shape: attributes 1 (RVA based), then the
# RVAs of the DLL name, the module handle, the address and the name tables,
# all inside the image, the name an ASCII DLL or EXE file name.
use strict;
use warnings;

my $file = shift or die "usage: delay-imports.pl FILE\n";
open my $fh, '<:raw', $file or die "$file: $!\n";
my $img = do { local $/; <$fh> };

my $pe = unpack 'V', substr($img, 0x3c, 4);
die "$file: no PE image\n" unless substr($img, $pe, 4) eq "PE\0\0";
my ($nsec, $optsize) = unpack 'x2 v x12 v', substr($img, $pe + 4, 20);
my $opt = $pe + 24;
die "$file: not a 32-bit image\n" unless unpack('v', substr($img, $opt, 2)) == 0x10b;
my $imagesize = unpack 'V', substr($img, $opt + 56, 4);
my ($ddrva, $ddsize) = unpack 'V V', substr($img, $opt + 96 + 13 * 8, 8);

my @sections;
for my $i (0 .. $nsec - 1) {
    my ($name, $vsize, $va, $rawsize, $raw) = unpack 'Z8 V V V V', substr($img, $opt + $optsize + 40 * $i, 40);
    push @sections, [$va, $vsize > $rawsize ? $rawsize : $vsize, $raw, $name];
}
sub offset { my $rva = shift; for (@sections) { return $_->[2] + $rva - $_->[0] if $rva >= $_->[0] && $rva < $_->[0] + $_->[1] } undef }
sub dword { my $o = offset(shift); defined $o ? unpack('V', substr($img, $o, 4)) : undef }
sub name_at { my $o = offset(shift); defined $o ? unpack('Z*', substr($img, $o, 64)) : '' }
sub inside { my $r = shift; $r && $r < $imagesize }

sub descriptor {
    my $rva = shift;
    my @d = map { dword($rva + 4 * $_) } 0 .. 4;
    return unless defined $d[4] && $d[0] == 1 && !grep { !inside($_) } @d[1 .. 4];
    my $name = name_at($d[1]);
    return unless $name =~ /^[\w.-]+\.(dll|exe)$/i;
    my $count = 0;
    while (my $entry = dword($d[4] + 4 * $count)) { last if !inside($entry & 0x7fffffff) && !($entry & 0x80000000); $count++ }
    return "$name $count";
}

my %found;
if ($ddrva) {
    for (my $r = $ddrva; $r < $ddrva + $ddsize; $r += 32) { my $d = descriptor($r) or last; $found{$d} = 1 }
} else {
    for my $s (grep { $_->[3] !~ /^\.debug/ } @sections) {
        for (my $r = $s->[0]; $r + 32 <= $s->[0] + $s->[1]; $r += 4) {
            my $d = descriptor($r);
            $found{$d} = 1 if $d;
        }
    }
}
print "$_\n" for sort keys %found;
