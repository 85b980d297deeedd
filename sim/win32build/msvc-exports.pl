#!/usr/bin/perl
# The exports a stand-in needs so that a module built in the simulator's ABI
# (Microsoft's; the release DLL) binds to it: for every name of a derived
# import list (src/release/imports/orbiter.exe.def or Vorrel.dll.def), the
# g++ function of the stand-in's objects with the same signature, written as
# a .def alias ("MSVC-NAME" = g++-name). Both ABIs agree for these functions
# (thiscall members, cdecl free and static functions, the same vtable order)
# except that an MSVC constructor returns this: a constructor C::C(args) is
# mapped to the wrapper sim::win32build::msvc::construct(C*, args), which
# must exist. A function that returns a class by value would differ too and
# is refused.
#   msvc-exports.pl --nm NM --cxxfilt CXXFILT --undname UNDNAME
#                   --list LIST.def --out OUT.def OBJECT...
use strict;
use warnings;

use Getopt::Long;

my ($nm, $cxxfilt, $undname, $list, $out);
GetOptions('nm=s' => \$nm, 'cxxfilt=s' => \$cxxfilt, 'undname=s' => \$undname,
           'list=s' => \$list, 'out=s' => \$out)
  && $nm && $cxxfilt && $undname && $list && $out && @ARGV
  or die "usage: msvc-exports.pl --nm NM --cxxfilt CXXFILT --undname UNDNAME --list LIST.def "
       . "--out OUT.def OBJECT...\n";
my @objects = @ARGV;

# Lines a command prints; its failure ends the script.
sub lines {
    open my $fh, '-|', @_ or die "msvc-exports: cannot run $_[0]: $!\n";
    my @out = map { s/\n$//r } <$fh>;
    close $fh or die "msvc-exports: $_[0] failed\n";
    return @out;
}

# One spelling for a signature in both demanglers' words: no class keys,
# calling conventions or blanks, "()" for "(void)".
sub canonical {
    my $s = shift;
    $s =~ s/\b(?:struct|class|union|enum)\s+//g;
    $s =~ s/\b(?:__)?(?:cdecl|thiscall|stdcall|fastcall|ptr32)\b//g; # g++: " stdcall"
    $s =~ s/\s+//g;
    $s =~ s/\(void\)/()/g;
    return $s;
}

# g++ side: every function the objects define, by signature.
my %gcc;
my @defined = grep { defined } map { (split ' ')[2] }
  grep { /^[0-9a-f]+ [TDR] / } lines($nm, '-g', '--defined-only', @objects);
my @demangled = @defined ? lines($cxxfilt, @defined) : ();
for my $i (0 .. $#defined) {
    my $name = $defined[$i] =~ s/^_//r; # the .def names carry no C prefix
    push @{$gcc{canonical($demangled[$i])}}, $name;
}

# MSVC side: the list's names.
open my $in, '<', $list or die "msvc-exports: $list: $!\n";
my @names = grep { length } map { s/^\s+|\s+$//gr } grep { !/^\s*;|^\s*(LIBRARY|EXPORTS)\b/ } <$in>;
close $in;

my @undecorated = lines($undname, @names);
my (@aliases, @faults);
for my $name (@names) {
    my ($i) = grep { $undecorated[$_] eq $name } 0 .. $#undecorated - 1;
    my $text = defined $i ? $undecorated[$i + 1] : '';
    (my $decl = $text) =~ s/^(?:public|protected|private):\s*//;
    $decl =~ s/^(?:(?:static|virtual)\s+)*//;
    my ($returns, $function) = $decl =~ /^(.*?)\b__(?:cdecl|thiscall|stdcall|fastcall)\s+(.*)$/;
    if (!defined $function) {
        push @faults, "$name: cannot read its signature ($text)";
        next;
    }
    if ($returns =~ /^\s*(?:struct|class|union)\s+[\w:]+\s*$/) {
        push @faults, "$name: returns $returns by value, which the two ABIs pass differently";
        next;
    }
    my $signature = canonical($function);
    if (my ($class, $args) = $signature =~ /^(?:.*::)?(\w+)::\1\((.*)\)$/) {
        $args = $args eq '' ? '' : ",$args";
        $signature = "sim::win32build::msvc::construct($class*$args)";
    }
    my @matches = @{$gcc{$signature} // []};
    if (@matches != 1) {
        push @faults, "$name: " . (@matches ? 'several' : 'no') . " function $signature";
        next;
    }
    push @aliases, "    \"$name\" = $matches[0]\n";
}
die "msvc-exports: $list:\n" . join('', map { "  $_\n" } @faults) if @faults;

open my $fh, '>', $out or die "msvc-exports: $out: $!\n";
print $fh "; The names of $list as aliases, made by sim/win32build/msvc-exports.pl.\n";
print $fh "EXPORTS\n", @aliases;
close $fh;
